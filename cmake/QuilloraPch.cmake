# Precompiled headers: the Qt and standard headers nearly every source includes, parsed once per
# kind of target instead of once per source. Three kinds share one precompiled header each, since
# their compile definitions match: the model libraries and the command-line tool (Qt Core, Gui,
# Svg), the window libraries and the program (those and Qt Widgets, PrintSupport), and the tests
# (those and Qt Test, GoogleTest; Qt Test defines the folder of the target, so only targets under
# tests/ share it). Sources still include what they use, so a build without
# precompiled headers (QUILLORA_PCH=OFF, or clang-tidy reading the compile commands) works alike.
option(QUILLORA_PCH "Precompile the Qt and standard headers" ON)

set(QUILLORA_PCH_MODEL
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QImage> <QList> <QObject> <QString> <QStringList>
  <QTextBlock> <QTextCursor> <QTextDocument> <QTextFragment> <QTextImageFormat>)
set(QUILLORA_PCH_WINDOWS ${QUILLORA_PCH_MODEL}
  <QAction> <QComboBox> <QLabel> <QPushButton> <QWidget>)
set(QUILLORA_PCH_TESTS ${QUILLORA_PCH_WINDOWS}
  <QTemporaryDir> <QTest> <gtest/gtest.h>)

# The first target of a kind compiles its precompiled header; the others reuse it.
function(quillora_use_pch target kind)
  if(NOT QUILLORA_PCH)
    return()
  endif()
  get_property(first GLOBAL PROPERTY QUILLORA_PCH_OWNER_${kind})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    set_property(GLOBAL PROPERTY QUILLORA_PCH_OWNER_${kind} ${target})
    target_precompile_headers(${target} PRIVATE ${QUILLORA_PCH_${kind}})
  endif()
endfunction()
