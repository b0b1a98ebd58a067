#pragma once

#include "platform/RichTextBox.h"

#include <QBitArray>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

// The passage of a preparation screen: PrevBox, the working copy every option changes and the
// worksheet's passage; OrigBox, the passage as loaded, which carries the change marks (bold)
// and becomes the answer key's passage.
//
// The mark map says, for each character of PrevBox, which character of OrigBox it came from
// (none for a character an option inserted or the user typed). Options keep it up to date
// through PassageEdit; hand edits of PrevBox update it by themselves. A change mark goes to the
// OrigBox character that the changed PrevBox character came from, so the key bolds the right
// word even after options or the user changed the length of the text.
class PassageBoxes {
public:
    static constexpr int kNoOrigin = -1;

    PassageBoxes();
    ~PassageBoxes();
    PassageBoxes(const PassageBoxes&) = delete;
    PassageBoxes& operator=(const PassageBoxes&) = delete;

    RichTextBox PrevBox;
    RichTextBox OrigBox;

    // Both boxes get the same plain text (a clipboard or typed passage). The map becomes the
    // identity and no character counts as marked.
    void setPlainPassage(const QString& text);
    // Both boxes load the same RTF file, with its formats. False (boxes unchanged) on failure.
    // The map becomes the identity.
    bool loadPassageFile(const QString& path, QString* error = nullptr);
    // The same from the file's bytes, already read. False (boxes unchanged) when they are not RTF.
    bool loadPassageRtf(const QByteArray& rtf, QString* error = nullptr);

    // "Undo All Changes" answered Yes: every bold of OrigBox off, PrevBox := its plain text,
    // the map back to the identity.
    void undoAll();

    // Index i of PrevBox (0-based) came from OrigBox index markMap()[i], or kNoOrigin.
    const std::vector<int>& markMap() const;
    // The same for one index, without making the map when it is still the identity.
    int originOf(qsizetype i) const
    {
        if (identity_)
            return i < origLength_ ? int(i) : kNoOrigin;
        return map_[size_t(i)];
    }
    // Makes the map the identity over OrigBox. Call it after replacing the passage in both boxes
    // by other means than the members above.
    void resetMarkMap();

    // OrigBox characters (0-based) that options marked since the passage was loaded or undone;
    // the passage's own bold is not among them.
    const QBitArray& marks() const { return marked_; }

private:
    friend class PassageEdit;

    void connectHandEdits();
    void onPrevChanged(int position, int removed, int added);
    // The map back to the identity; takeFormats() also keeps OrigBox's formats as they are now,
    // the formats PrevBox's characters take from then on.
    void resetMap();
    void takeFormats();
    // `text` in the formats of the characters its characters came from (origins: OrigBox index
    // of each, or kNoOrigin; nullptr for the identity).
    RichTextBox::StyledText styled(const QString& text, const std::vector<int>* origins) const;
    // An option's write-back; map is the new mark map, or nullptr when it stays as it is.
    void writePrevBox(const QString& text, std::vector<int>* map);
    void resetShadow();

    std::array<QMetaObject::Connection, 3> connections_; // to the boxes' documents
    // The map; while identity_ it is the identity over identitySize_ characters and is only
    // made when something needs it whole (a new passage costs no map until then).
    void makeMap() const;
    mutable std::vector<int> map_;
    mutable bool identity_ = false;
    qsizetype identitySize_ = 0;
    QString shadow_; // PrevBox's plain text as the map knows it
    // OrigBox's formats when the passage came, without the marks options set since: where each
    // run of one format starts, and for each paragraph where it starts and its run of formats.
    RichTextBox::StyledText loaded_;
    std::vector<qsizetype> runStarts_;
    std::vector<qsizetype> paragraphStarts_;
    std::vector<int> paragraphGroups_;
    QBitArray marked_;
    int origLength_ = 0;      // OrigBox's length when the map was last made the identity
    int writing_ = 0;         // >0 while this class writes PrevBox itself
    bool prevInStep_ = false; // PrevBox's plain text is shadow_, untouched since this class wrote it
};

// One press of an option: the working text W, copied from PrevBox, with the OrigBox origin of
// each of its characters. Positions count from 1, as in WordScan.
//
// Marks made through markChanged() are set on OrigBox in one bulk edit when the edit ends,
// whether or not it is committed (an option that stops midway keeps the marks it made).
// commit() writes W back into PrevBox once.
class PassageEdit {
public:
    explicit PassageEdit(PassageBoxes& boxes);
    ~PassageEdit();
    PassageEdit(const PassageEdit&) = delete;
    PassageEdit& operator=(const PassageEdit&) = delete;

    const QString& text() const { return text_; }
    qsizetype length() const { return text_.size(); }
    QChar at(qsizetype p) const { return text_[p - 1]; }
    // OrigBox index (0-based) of the character at p, or PassageBoxes::kNoOrigin.
    int originAt(qsizetype p) const { return ownOrigins_ ? origins_[size_t(p - 1)] : boxes_.originOf(p - 1); }
    const std::vector<int>& origins() const { return ownOrigins_ ? origins_ : boxes_.markMap(); }

    // Changes that keep the length: the character at p becomes c and keeps its origin.
    void setChar(qsizetype p, QChar c);

    // A change anywhere, costing O(L): the count characters from p are replaced by `with`. The
    // first min(count, with.size()) new characters take the origins of the characters they
    // replace in order; any further new character has none. remove() and insert() are the two
    // halves. For many changes in one press use PassageRewrite instead.
    void replace(qsizetype p, qsizetype count, QStringView with);
    void remove(qsizetype p, qsizetype count) { replace(p, count, {}); }
    void insert(qsizetype p, QStringView s) { replace(p, 0, s); }
    // The same with the origins of the new characters given (PassageBoxes::kNoOrigin for none),
    // e.g. to move characters: with.size() == origins.size().
    void replace(qsizetype p, qsizetype count, QStringView with, const std::vector<int>& origins);

    // Marks the OrigBox characters that W's characters p .. p + length - 1 came from.
    void markChanged(qsizetype p, qsizetype length);

    // Writes W back into PrevBox and keeps the map. At most once.
    void commit();

private:
    friend class PassageRewrite;
    void flushMarks();
    std::vector<int>& ownOrigins(); // copies the passage's map at the first change of origins

    PassageBoxes& boxes_;
    QString text_;
    std::vector<int> origins_; // used once ownOrigins_; until then the passage's map holds
    bool ownOrigins_ = false;
    // OrigBox characters marked in this press, not yet set: runs [start, end) in the order they
    // were marked, each one character or the continuation of the one before.
    std::vector<std::pair<int, int>> pendingMarks_;
    bool marksInOrder_ = true; // every run starts after the one before ends
    int lastMark_ = -1;        // the OrigBox index marked last
    bool committed_ = false;
};

// Rebuilds the working text of a PassageEdit in one left-to-right pass, for options that change
// the length of the text many times: the old text (the source) is read from start to end and
// the new text is appended piece by piece, with each new character's origin.
//
// Until finish(), the edit's text() is still the source, so markChanged() and the word scan
// work on source positions. finish() makes the new text the edit's text.
class PassageRewrite {
public:
    explicit PassageRewrite(PassageEdit& edit);

    // 1-based source position of the next character not yet consumed (L + 1 at the end).
    qsizetype sourcePos() const { return pos_; }
    // Length of the new text so far; its next character will be at outputLength() + 1.
    qsizetype outputLength() const { return out_.size(); }

    void keep(qsizetype count);                      // source characters kept, with origins
    void keepUntil(qsizetype sourcePos);             // keep up to, not including, sourcePos
    void skip(qsizetype count);                      // source characters removed
    void replace(qsizetype count, QStringView with); // as PassageEdit::replace
    void insert(QStringView s);                      // new characters without origin
    // Appends count source characters from source position from, with their origins, without
    // consuming anything (moving text).
    void copySource(qsizetype from, qsizetype count);

    // Keeps the rest of the source and makes the new text the edit's working text.
    void finish();

private:
    PassageEdit& edit_;
    qsizetype pos_ = 1;
    QString out_;
    std::vector<int> outOrigins_;
    bool finished_ = false;
};
