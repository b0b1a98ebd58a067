#include "transforms/PassageBoxes.h"

#include "platform/LineFeeds.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>

#include <algorithm>

namespace {

// The box's plain text of [start, start + length): paragraph breaks and a table's marks as
// RichTextBox::plainText() gives them.
QString boxText(QTextDocument* doc, int start, int length)
{
    return linefeeds::fromDocument(*doc, start, start + length);
}

// The capacity for n elements that a press will still grow: an eighth more.
size_t headroom(size_t n) { return n + n / 8 + 16; }

} // namespace

// --- PassageBoxes -------------------------------------------------------------------------------

PassageBoxes::PassageBoxes()
{
    // Qt reports the range of a change only for a document that has a layout, which a box
    // shown in a window always has. Without one (headless use), PassageEdit compares the whole
    // text once at the next press instead.
    connections_[0] =
        QObject::connect(PrevBox.document(), &QTextDocument::contentsChange, &PrevBox,
                         [this](int position, int removed, int added) { onPrevChanged(position, removed, added); });
    // Any change this class did not make itself, ranged or not, means the next press reads
    // the box again.
    connections_[1] = QObject::connect(PrevBox.document(), &QTextDocument::contentsChanged, &PrevBox, [this] {
        if (writing_ == 0)
            prevInStep_ = false;
    });
    // Whoever puts a new passage into OrigBox by other means than the members of this class
    // starts a new map: the key's passage is then what PrevBox's characters come from. Marks
    // change formats only, never the length.
    connections_[2] = QObject::connect(OrigBox.document(), &QTextDocument::contentsChanged, &OrigBox, [this] {
        if (writing_ == 0 && OrigBox.length() != origLength_)
            resetMarkMap();
    });
}

// The connections go by their handles: asking a box for its document would first do the work
// it put off, for nothing.
PassageBoxes::~PassageBoxes()
{
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
}

void PassageBoxes::setPlainPassage(const QString& text)
{
    ++writing_;
    PrevBox.setPlainText(text);
    OrigBox.setPlainText(text);
    --writing_;
    resetMarkMap();
}

bool PassageBoxes::loadPassageFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return loadPassageRtf(file.readAll(), error);
}

bool PassageBoxes::loadPassageRtf(const QByteArray& rtf, QString* error)
{
    // Only bytes that are not RTF fail, and they leave the box as it was. The file is read
    // once; OrigBox gets a copy of what PrevBox read.
    ++writing_;
    const bool loaded = PrevBox.loadRtf(rtf, error);
    if (loaded) {
        OrigBox.setPlainText(QString());
        OrigBox.beginBulkEdit();
        OrigBox.insertDocument(PrevBox);
        OrigBox.endBulkEdit();
        OrigBox.setCaret(0);
    }
    --writing_;
    if (loaded)
        resetMarkMap();
    return loaded;
}

void PassageBoxes::undoAll()
{
    ++writing_;
    OrigBox.setBold(0, OrigBox.length(), false);
    OrigBox.select(0, OrigBox.length());
    // The passage as it came, in its formats.
    PrevBox.setStyledText(styled(OrigBox.plainText(), nullptr));
    --writing_;
    resetMap();
}

void PassageBoxes::resetMarkMap()
{
    takeFormats();
    resetMap();
}

void PassageBoxes::takeFormats()
{
    loaded_ = OrigBox.styledText();
    runStarts_.clear();
    paragraphStarts_.clear();
    paragraphGroups_.clear();
    // One format for the whole passage needs no tables.
    if (loaded_.runs.size() <= 1 && loaded_.paragraphs.size() <= 1)
        return;
    qsizetype at = 0;
    for (const RichTextBox::StyledText::Run& run : loaded_.runs) {
        runStarts_.push_back(at);
        at += run.length;
    }
    paragraphStarts_.push_back(0);
    for (qsizetype i = loaded_.text.indexOf(u'\n'); i >= 0; i = loaded_.text.indexOf(u'\n', i + 1))
        paragraphStarts_.push_back(i + 1);
    int group = 0;
    qsizetype left = loaded_.paragraphs.empty() ? 0 : loaded_.paragraphs.front().count;
    for (size_t k = 0; k < paragraphStarts_.size(); ++k) {
        if (left-- <= 0 && size_t(group) + 1 < loaded_.paragraphs.size())
            left = loaded_.paragraphs[size_t(++group)].count - 1;
        paragraphGroups_.push_back(group);
    }
}

RichTextBox::StyledText PassageBoxes::styled(const QString& text, const std::vector<int>* origins) const
{
    RichTextBox::StyledText out{text, {}, {}};
    if (loaded_.runs.empty())
        return out; // a plain passage: the box's default format
    if (runStarts_.empty()) {
        out.runs.push_back({text.size(), loaded_.runs.front().format});
        out.paragraphs = loaded_.paragraphs;
        return out;
    }
    const qsizetype sourceLength = loaded_.text.size();
    const auto originOf = [&](qsizetype i) -> qsizetype {
        const qsizetype o = origins ? (*origins)[size_t(i)] : i;
        return o >= 0 && o < sourceLength ? o : kNoOrigin;
    };
    // Each character in the format of the character it came from; one without origin in that of
    // the character before it in its paragraph, or at a paragraph's start in that of the first
    // character after it with an origin (as typing there would).
    size_t run = 0;
    size_t lastRun = SIZE_MAX;
    if (loaded_.runs.size() == 1) // one format of text, the paragraphs' formats alone differ
        out.runs.push_back({text.size(), loaded_.runs.front().format});
    for (qsizetype i = 0; i < text.size() && loaded_.runs.size() > 1; ++i) {
        qsizetype o = originOf(i);
        if (o == kNoOrigin && (i == 0 || text[i - 1] == u'\n')) {
            for (qsizetype j = i + 1; j < text.size() && text[j] != u'\n' && o == kNoOrigin; ++j)
                o = originOf(j);
        }
        if (o != kNoOrigin) {
            const auto inRun = [&](size_t r) {
                return runStarts_[r] <= o && (r + 1 == runStarts_.size() || o < runStarts_[r + 1]);
            };
            if (!inRun(run)) {
                if (run + 1 < runStarts_.size() && inRun(run + 1))
                    ++run;
                else
                    run = size_t(std::upper_bound(runStarts_.cbegin(), runStarts_.cend(), o) - runStarts_.cbegin()) - 1;
            }
        }
        if (run != lastRun) {
            out.runs.push_back({0, loaded_.runs[run].format});
            lastRun = run;
        }
        ++out.runs.back().length;
    }
    // Each paragraph in the format of the paragraph its break came from (the first in that of its
    // first character); one whose break has no origin in that of the paragraph before it.
    const auto paragraphOf = [&](qsizetype o) {
        return size_t(std::upper_bound(paragraphStarts_.cbegin(), paragraphStarts_.cend(), o)
                      - paragraphStarts_.cbegin())
               - 1;
    };
    size_t paragraph = 0;
    for (qsizetype i = 0; i < text.size() && text[i] != u'\n'; ++i) {
        if (const qsizetype o = originOf(i); o != kNoOrigin) {
            paragraph = paragraphOf(o);
            break;
        }
    }
    int lastGroup = -1;
    const auto addParagraph = [&] {
        const int group = paragraphGroups_[paragraph];
        if (group != lastGroup) {
            const RichTextBox::StyledText::Paragraphs& source = loaded_.paragraphs[size_t(group)];
            out.paragraphs.push_back({0, source.format, source.mark});
            lastGroup = group;
        }
        ++out.paragraphs.back().count;
    };
    addParagraph();
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1)) {
        const qsizetype o = originOf(i);
        if (o != kNoOrigin && loaded_.text[o] == u'\n')
            paragraph = std::min(paragraphOf(o + 1), paragraphStarts_.size() - 1);
        else if (o != kNoOrigin)
            paragraph = paragraphOf(o);
        addParagraph();
    }
    return out;
}

void PassageBoxes::resetMap()
{
    shadow_ = PrevBox.plainText();
    prevInStep_ = true;
    const int origLength = OrigBox.length();
    origLength_ = origLength;
    map_.clear();
    identity_ = true;
    identitySize_ = shadow_.size();
    marked_ = QBitArray(origLength);
}

const std::vector<int>& PassageBoxes::markMap() const
{
    makeMap();
    return map_;
}

void PassageBoxes::makeMap() const
{
    if (!identity_)
        return;
    map_.resize(size_t(identitySize_));
    for (size_t i = 0; i < map_.size(); ++i)
        map_[i] = int(i) < origLength_ ? int(i) : kNoOrigin;
    identity_ = false;
}

// A hand edit of PrevBox: the characters the user removed leave the map, the ones typed or
// pasted come in without origin. Qt may report a wider range than the text that changed (a
// format change reports its range as removed and added again, several edits in one block are
// merged), so the unchanged ends of the range keep their origins.
void PassageBoxes::onPrevChanged(int position, int removed, int added)
{
    if (writing_ > 0)
        return;
    const qsizetype oldLength = shadow_.size();
    const qsizetype newLength = PrevBox.length();
    qsizetype pos = std::clamp<qsizetype>(position, 0, oldLength);
    // The range may take in the document's final paragraph mark, which is not in the text.
    qsizetype gone = std::clamp<qsizetype>(removed, 0, oldLength - pos);
    qsizetype come = newLength - oldLength + gone;
    if (come < 0 || come > qsizetype(added) + 1 || pos + come > newLength) {
        pos = 0; // the report does not fit the text: compare the whole text
        gone = oldLength;
        come = newLength;
    }
    const QString now = boxText(PrevBox.document(), int(pos), int(come));
    const QStringView before = QStringView(shadow_).sliced(pos, gone);

    qsizetype head = 0;
    while (head < gone && head < come && before[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < gone - head && tail < come - head && before[gone - 1 - tail] == now[come - 1 - tail])
        ++tail;

    makeMap();
    const auto first = map_.begin() + (pos + head);
    map_.erase(first, first + (gone - head - tail));
    map_.insert(map_.begin() + (pos + head), size_t(come - head - tail), kNoOrigin);
    shadow_.replace(pos, gone, now);
}

void PassageBoxes::writePrevBox(const QString& text, std::vector<int>* map)
{
    ++writing_;
    PrevBox.setStyledText(styled(text, map ? map : identity_ ? nullptr : &map_));
    --writing_;
    shadow_ = text;
    // Characters the box stores otherwise (line breaks of other systems, paragraph and frame
    // marks, pictures' placeholders) make its plain text differ: the next press reads it.
    prevInStep_ = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC;
    });
    if (map) {
        map_ = std::move(*map);
        identity_ = false;
    }
    // The box keeps the text as given except where it reads characters differently: a carriage
    // return and line feed become one paragraph break. Bring the map in line with what it holds.
    // (A change that keeps the length, such as a lone carriage return read as a line feed, keeps
    // the map in step; the next press notices the different text and compares.)
    if (PrevBox.length() != text.size())
        onPrevChanged(0, int(text.size()), PrevBox.length());
}

// --- PassageEdit --------------------------------------------------------------------------------

PassageEdit::PassageEdit(PassageBoxes& boxes)
    : boxes_(boxes)
    , text_(boxes.prevInStep_ ? boxes.shadow_ : boxes.PrevBox.plainText())
{
    // A change the map did not hear about: compare the whole text once.
    if (!boxes.prevInStep_ && text_ != boxes.shadow_)
        boxes.onPrevChanged(0, int(boxes.shadow_.size()), int(text_.size()));
}

std::vector<int>& PassageEdit::ownOrigins()
{
    if (!ownOrigins_) {
        // Room for the characters a press may add, so that inserting does not move it all.
        const std::vector<int>& map = boxes_.markMap();
        origins_.reserve(headroom(map.size()));
        origins_.assign(map.cbegin(), map.cend());
        ownOrigins_ = true;
    }
    return origins_;
}

PassageEdit::~PassageEdit() { flushMarks(); }

void PassageEdit::setChar(qsizetype p, QChar c) { text_[p - 1] = c; }

void PassageEdit::replace(qsizetype p, qsizetype count, QStringView with)
{
    std::vector<int> origins(size_t(with.size()), PassageBoxes::kNoOrigin);
    const qsizetype paired = std::min(count, with.size());
    std::copy_n(this->origins().begin() + (p - 1), paired, origins.begin());
    replace(p, count, with, origins);
}

void PassageEdit::replace(qsizetype p, qsizetype count, QStringView with, const std::vector<int>& origins)
{
    Q_ASSERT(qsizetype(origins.size()) == with.size());
    Q_ASSERT(p >= 1 && count >= 0 && p - 1 + count <= length());
    if (with.size() > count && text_.capacity() < text_.size() + with.size() - count)
        text_.reserve(qsizetype(headroom(size_t(text_.size() + with.size() - count))));
    text_.replace(p - 1, count, with.toString());
    std::vector<int>& own = ownOrigins();
    const auto first = own.begin() + (p - 1);
    const auto overlap = std::min<qsizetype>(count, qsizetype(origins.size()));
    std::copy_n(origins.begin(), overlap, first);
    if (count > overlap)
        own.erase(first + overlap, first + count);
    else
        own.insert(first + overlap, origins.begin() + overlap, origins.end());
}

void PassageEdit::markChanged(qsizetype p, qsizetype length)
{
    const qsizetype first = std::max<qsizetype>(p, 1);
    const qsizetype last = std::min<qsizetype>(p + length - 1, text_.size());
    for (qsizetype q = first; q <= last; ++q) {
        const int origin = originAt(q);
        if (origin == PassageBoxes::kNoOrigin)
            continue;
        // A press marks word after word, left to right: a mark mostly continues the run before.
        if (!pendingMarks_.empty() && origin == pendingMarks_.back().second) {
            ++pendingMarks_.back().second;
        } else if (pendingMarks_.empty() || origin < pendingMarks_.back().first
                   || origin > pendingMarks_.back().second) {
            marksInOrder_ = marksInOrder_ && (pendingMarks_.empty() || origin > pendingMarks_.back().second);
            pendingMarks_.push_back({origin, origin + 1});
        }
        lastMark_ = origin;
    }
}

void PassageEdit::commit()
{
    if (committed_)
        return;
    committed_ = true;
    flushMarks();
    boxes_.writePrevBox(text_, ownOrigins_ ? &origins_ : nullptr);
}

// The marks go to OrigBox as runs of neighbouring characters, in one call, so that a press that
// marks half a long passage changes the document once (and only when it is next used: OrigBox
// is never shown, and the key's copy takes the runs along).
void PassageEdit::flushMarks()
{
    if (lastMark_ < 0)
        return;
    RichTextBox& orig = boxes_.OrigBox;
    const int origLength = orig.length();
    QBitArray& marked = boxes_.marked_;
    if (marked.size() < origLength)
        marked.resize(origLength);
    std::vector<RichTextBox::Run> runs = std::move(pendingMarks_);
    if (!marksInOrder_) { // in order, and runs that meet or overlap made one
        std::sort(runs.begin(), runs.end());
        size_t kept = 0;
        for (const RichTextBox::Run& run : runs) {
            if (kept > 0 && run.first <= runs[kept - 1].second)
                runs[kept - 1].second = std::max(runs[kept - 1].second, run.second);
            else
                runs[kept++] = run;
        }
        runs.resize(kept);
    }
    std::erase_if(runs, [origLength](RichTextBox::Run& run) {
        run.second = std::min(run.second, origLength);
        return run.first >= run.second;
    });
    for (const RichTextBox::Run& run : runs)
        marked.fill(true, run.first, run.second);
    ++boxes_.writing_;
    orig.addBold(std::move(runs));
    --boxes_.writing_;
    if (lastMark_ < origLength)
        orig.select(lastMark_, 1);
    pendingMarks_.clear();
    marksInOrder_ = true;
    lastMark_ = -1;
}

// --- PassageRewrite -----------------------------------------------------------------------------

PassageRewrite::PassageRewrite(PassageEdit& edit)
    : edit_(edit)
{
    out_.reserve(qsizetype(headroom(size_t(edit.length()))));
    outOrigins_.reserve(out_.capacity());
}

void PassageRewrite::keep(qsizetype count)
{
    count = std::min(count, edit_.length() + 1 - pos_);
    if (count <= 0)
        return;
    out_.append(QStringView(edit_.text_).sliced(pos_ - 1, count));
    outOrigins_.insert(outOrigins_.end(), edit_.origins().begin() + (pos_ - 1),
                       edit_.origins().begin() + (pos_ - 1 + count));
    pos_ += count;
}

void PassageRewrite::keepUntil(qsizetype sourcePos) { keep(sourcePos - pos_); }

void PassageRewrite::skip(qsizetype count) { pos_ += std::clamp<qsizetype>(count, 0, edit_.length() + 1 - pos_); }

void PassageRewrite::replace(qsizetype count, QStringView with)
{
    count = std::clamp<qsizetype>(count, 0, edit_.length() + 1 - pos_);
    const qsizetype paired = std::min(count, with.size());
    out_.append(with);
    outOrigins_.insert(outOrigins_.end(), edit_.origins().begin() + (pos_ - 1),
                       edit_.origins().begin() + (pos_ - 1 + paired));
    outOrigins_.insert(outOrigins_.end(), size_t(with.size() - paired), PassageBoxes::kNoOrigin);
    pos_ += count;
}

void PassageRewrite::insert(QStringView s)
{
    out_.append(s);
    outOrigins_.insert(outOrigins_.end(), size_t(s.size()), PassageBoxes::kNoOrigin);
}

void PassageRewrite::copySource(qsizetype from, qsizetype count)
{
    from = std::max<qsizetype>(from, 1);
    count = std::min(count, edit_.length() + 1 - from);
    if (count <= 0)
        return;
    out_.append(QStringView(edit_.text_).sliced(from - 1, count));
    outOrigins_.insert(outOrigins_.end(), edit_.origins().begin() + (from - 1),
                       edit_.origins().begin() + (from - 1 + count));
}

void PassageRewrite::finish()
{
    if (finished_)
        return;
    finished_ = true;
    keep(edit_.length() + 1 - pos_);
    edit_.text_ = std::move(out_);
    edit_.origins_ = std::move(outOrigins_);
    edit_.ownOrigins_ = true;
}
