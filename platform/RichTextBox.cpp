#include "platform/RichTextBox.h"

#include "platform/LineEnds.h"
#include "platform/RichFormat.h"
#include "platform/Rtf.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QPrinter>
#include <QTextFragment>
#include <QTextLayout>

namespace {

// Text for the document: one '\n' per line break (the cursor makes each a block separator).
QString toDocText(const QString &text)
{
    return lineends::unify(text, QStringLiteral("\n"));
}

// Length of a document text in CR LF positions.
int modelLength(const QString &docText)
{
    return int(docText.size() + docText.count(QLatin1Char('\n')));
}

// The document's raw text with every block separator made CR LF, in one pass.
QString fromDocText(const QString &raw, int separators)
{
    QString out(raw.size() + separators, Qt::Uninitialized);
    QChar *o = out.data();
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator) {
            *o++ = QLatin1Char('\r');
            *o++ = QLatin1Char('\n');
        } else {
            *o++ = c;
        }
    }
    out.truncate(int(o - out.constData()));
    return out;
}

// The virtual-key code that a Windows keyboard layout gives the key of a character that has none
// in the US layout: the OEM key codes of the German and French layouts (and the Spanish and Nordic
// letters), or the digit or letter key it is typed with there; any other character gives its own
// code in capitals, so that every key that types raises KeyDown and KeyUp.
int keyCodeOfCharacter(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QChar c = text.at(0).toLower();
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return 0;
    switch (c.unicode()) {
    case u'\u00fc': return 0xBA; // ü  VK_OEM_1 (German)
    case u'\u00f6': return 0xC0; // ö  VK_OEM_3 (German, Swedish)
    case u'\u00e4': return 0xDE; // ä  VK_OEM_7 (German, Swedish)
    case u'\u00df': return 0xDB; // ß  VK_OEM_4 (German)
    case u'\u00a7': return '3';  // §  Shift+3 (German)
    case u'\u00b0': return 0xDC; // °  Shift+^ VK_OEM_5 (German)
    case u'\u00b4': return 0xDD; // ´  VK_OEM_6 (German)
    case u'\u00b5': return 'M';  // µ  AltGr+M (German)
    case u'\u20ac': return 'E';  // €  AltGr+E (German)
    case u'\u00b2': return 0xDE; // ²  VK_OEM_7 (French)
    case u'\u00b3': return '3';  // ³  AltGr+3 (German)
    case u'\u00e9': return '2';  // é  the 2 key (French)
    case u'\u00e8': return '7';  // è  the 7 key (French)
    case u'\u00e7': return '9';  // ç  the 9 key (French)
    case u'\u00e0': return '0';  // à  the 0 key (French)
    case u'\u00f9': return 0xC0; // ù  VK_OEM_3 (French)
    case u'\u00a3': return 0xBA; // £  Shift+$ VK_OEM_1 (French)
    case u'\u00a4': return 0xBA; // ¤  AltGr+$ VK_OEM_1 (French)
    case u'\u00f1': return 0xC0; // ñ  VK_OEM_3 (Spanish)
    case u'\u00a1': return 0xDD; // ¡  VK_OEM_6 (Spanish)
    case u'\u00bf': return 0xDD; // ¿  Shift+¡ (Spanish)
    case u'\u00ba': return 0xDC; // º  VK_OEM_5 (Spanish)
    case u'\u00aa': return 0xDC; // ª  Shift+º (Spanish)
    case u'\u00e5': return 0xDD; // å  VK_OEM_6 (Swedish, Danish)
    case u'\u00e6': return 0xC0; // æ  VK_OEM_3 (Danish)
    case u'\u00f8': return 0xDE; // ø  VK_OEM_7 (Danish)
    default: break;
    }
    const QChar upper = text.at(0).toUpper();
    return upper.unicode();
}

bool isNavigationKey(int keyCode)
{
    return keyCode == vk::Prior || keyCode == vk::Next || keyCode == vk::End || keyCode == vk::Home
        || keyCode == vk::Left || keyCode == vk::Up || keyCode == vk::Right || keyCode == vk::Down;
}

int qtKeyForKeyCode(int keyCode)
{
    switch (keyCode) {
    case vk::Prior: return Qt::Key_PageUp;
    case vk::Next: return Qt::Key_PageDown;
    case vk::End: return Qt::Key_End;
    case vk::Home: return Qt::Key_Home;
    case vk::Left: return Qt::Key_Left;
    case vk::Up: return Qt::Key_Up;
    case vk::Right: return Qt::Key_Right;
    case vk::Down: return Qt::Key_Down;
    default: return 0;
    }
}

Qt::KeyboardModifiers modifiersFromShift(int shift)
{
    Qt::KeyboardModifiers mods;
    if (shift & shiftbits::Shift)
        mods |= Qt::ShiftModifier;
    if (shift & shiftbits::Ctrl)
        mods |= Qt::ControlModifier;
    if (shift & shiftbits::Alt)
        mods |= Qt::AltModifier;
    return mods;
}

// The character a key types when a listener has turned the key into another one.
QString textForKeyCode(int keyCode, int shift)
{
    if (keyCode >= 'A' && keyCode <= 'Z')
        return QString(QChar((shift & shiftbits::Shift) ? keyCode : keyCode + 32));
    if ((keyCode >= '0' && keyCode <= '9') || keyCode == vk::Space)
        return QString(QChar(keyCode));
    return QString();
}

int mouseButtons(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton)
        r |= 1;
    if (b & Qt::RightButton)
        r |= 2;
    if (b & Qt::MiddleButton)
        r |= 4;
    return r;
}

} // namespace

// The view: Qt's plain-text edit widget, whose events the box handles.
class RichTextBox::View : public QPlainTextEdit
{
public:
    View(RichTextBox *box) : QPlainTextEdit(box), m_box(box) {}

    bool baseEvent(QEvent *e) { return QPlainTextEdit::event(e); }
    void baseKeyPress(QKeyEvent *e) { QPlainTextEdit::keyPressEvent(e); }
    void baseInputMethod(QInputMethodEvent *e) { QPlainTextEdit::inputMethodEvent(e); }
    void baseMousePress(QMouseEvent *e) { QPlainTextEdit::mousePressEvent(e); }
    void baseMouseMove(QMouseEvent *e) { QPlainTextEdit::mouseMoveEvent(e); }
    void baseMouseRelease(QMouseEvent *e) { QPlainTextEdit::mouseReleaseEvent(e); }
    void baseMouseDoubleClick(QMouseEvent *e) { QPlainTextEdit::mouseDoubleClickEvent(e); }
    void baseDragLeave(QDragLeaveEvent *e) { QPlainTextEdit::dragLeaveEvent(e); }
    QMimeData *baseCreateMimeData() const { return QPlainTextEdit::createMimeDataFromSelection(); }

protected:
    bool event(QEvent *e) override { return m_box->viewEvent(e); }
    void keyPressEvent(QKeyEvent *e) override { m_box->viewKeyPress(e); }
    void keyReleaseEvent(QKeyEvent *e) override { m_box->viewKeyRelease(e); }
    void inputMethodEvent(QInputMethodEvent *e) override { m_box->viewInputMethod(e); }
    void mousePressEvent(QMouseEvent *e) override { m_box->viewMousePress(e); }
    void mouseMoveEvent(QMouseEvent *e) override { m_box->viewMouseMove(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { m_box->viewMouseRelease(e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { m_box->viewMouseDoubleClick(e); }
    void dropEvent(QDropEvent *e) override { m_box->viewDrop(e); }
    bool canInsertFromMimeData(const QMimeData *source) const override { return m_box->canInsertFromMimeData(source); }
    void insertFromMimeData(const QMimeData *source) override { m_box->insertFromMimeData(source); }
    QMimeData *createMimeDataFromSelection() const override { return m_box->createMimeDataFromSelection(); }
    void paintEvent(QPaintEvent *e) override
    {
        m_box->beforeShowLines();
        QPlainTextEdit::paintEvent(e);
    }

private:
    RichTextBox *m_box;
};

RichTextBox::RichTextBox(QWidget *parent)
    : QWidget(parent), m_view(new View(this))
{
    m_view->setUndoRedoEnabled(false);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setTabChangesFocus(false);
    setFocusProxy(m_view);
    setFocusPolicy(m_view->focusPolicy());
    setAttribute(Qt::WA_InputMethodEnabled);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    setTextFont(f);

    connect(m_view, &QPlainTextEdit::cursorPositionChanged, this, &RichTextBox::onCursorMoved);
    connect(m_view, &QPlainTextEdit::selectionChanged, this, &RichTextBox::onCursorMoved);
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    connect(m_view, &QPlainTextEdit::textChanged, this, &RichTextBox::onTextChanged);
    // Lines scrolled into view are prepared before the repaint the scroll asks for.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this]() { beforeShowLines(); });
}

RichTextBox::~RichTextBox()
{
    m_listener = nullptr;
    // The view's last signals (its document going) find no listener.
    disconnect(m_view, nullptr, this, nullptr);
    disconnect(document(), nullptr, this, nullptr);
}

void RichTextBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_view->setGeometry(rect());
}

QTextDocument *RichTextBox::document() const { return m_view->document(); }
QTextCursor RichTextBox::textCursor() const { return m_view->textCursor(); }
void RichTextBox::setTextCursor(const QTextCursor &c) { m_view->setTextCursor(c); }
QRect RichTextBox::cursorRect(const QTextCursor &c) const { return m_view->cursorRect(c); }
QWidget *RichTextBox::viewport() const { return m_view->viewport(); }
bool RichTextBox::isReadOnly() const { return m_view->isReadOnly(); }
void RichTextBox::ensureCursorVisible() { m_view->ensureCursorVisible(); }
QScrollBar *RichTextBox::horizontalScrollBar() const { return m_view->horizontalScrollBar(); }
QScrollBar *RichTextBox::verticalScrollBar() const { return m_view->verticalScrollBar(); }
QTextCursor RichTextBox::cursorForPosition(const QPoint &pos) const { return m_view->cursorForPosition(pos); }

// ---------------------------------------------------------------------------------------------
// Positions

int RichTextBox::textLength() const
{
    const QTextDocument *doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int RichTextBox::toModelPos(int docPos) const
{
    const QTextDocument *doc = document();
    docPos = qBound(0, docPos, doc->characterCount() - 1);
    return docPos + doc->findBlock(docPos).blockNumber();
}

int RichTextBox::toDocPos(int pos) const
{
    const QTextDocument *doc = document();
    pos = qBound(0, pos, textLength());
    // The block whose first CR LF position is the last one not after pos.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    int offset = pos - (b.position() + lo);
    const int textLen = b.length() - 1;
    if (offset > textLen)
        offset = textLen; // between CR and LF: before the CR
    return b.position() + offset;
}

int RichTextBox::lineCount() const
{
    return document()->blockCount();
}

int RichTextBox::lineFromChar(int pos) const
{
    return document()->findBlock(toDocPos(pos)).blockNumber();
}

int RichTextBox::lineStart(int line) const
{
    const QTextBlock b = document()->findBlockByNumber(line);
    if (line < 0 || !b.isValid())
        return -1;
    return b.position() + line;
}

int RichTextBox::lineLength(int line) const
{
    const QTextBlock b = document()->findBlockByNumber(line);
    if (line < 0 || !b.isValid())
        return -1;
    return b.length() - 1;
}

QString RichTextBox::lineText(int line) const
{
    const QTextBlock b = document()->findBlockByNumber(line);
    if (line < 0 || !b.isValid())
        return QString();
    return b.text();
}

// ---------------------------------------------------------------------------------------------
// Foreground colours

namespace {

// A range of at least this share of the lines (1 / n) is read in one piece, not line by line.
constexpr int kWholeReadShareDivisor = 4;
// Colour runs further apart than this many positions are found by search, not by walking the
// lines between them.
constexpr int kWalkLimit = 4096;

// A batch of at least this many runs is held by the blocks (see m_colourOverlay); fewer runs (the
// colouring of a typed line) go into the document's formats at once.
constexpr size_t kOverlayRuns = 64;
// A run over more than this many line breaks (the normal colour given to a whole new text in one
// step) is still written into the document: one format change over many lines costs less there.
constexpr int kDirectRunBreaks = 16;

// The colours a block shows, held for it until they are settled into the document.
struct ColourOverlay : QTextBlockUserData {
    std::vector<RichTextBox::ShownColour> shown;
    bool toDraw = false; // its layout is still to be given the colours
};

ColourOverlay *overlayOf(const QTextBlock &block)
{
    return static_cast<ColourOverlay *>(block.userData());
}

// Gives [from, to) of the pieces the colour; neighbours of one colour are joined.
void paintPieces(std::vector<RichTextBox::ShownColour> &pieces, int from, int to, qint64 colour,
                 std::vector<RichTextBox::ShownColour> &scratch)
{
    scratch.clear();
    auto add = [&](int len, qint64 c) {
        if (len <= 0)
            return;
        if (!scratch.empty() && scratch.back().colour == c)
            scratch.back().length += len;
        else
            scratch.push_back({len, c});
    };
    int pos = 0;
    for (const RichTextBox::ShownColour &p : pieces) { // before the range
        add(qMin(pos + p.length, from) - pos, p.colour);
        pos += p.length;
    }
    add(to - from, colour);
    pos = 0;
    for (const RichTextBox::ShownColour &p : pieces) { // after it
        add(pos + p.length - qMax(pos, to), p.colour);
        pos += p.length;
    }
    pieces.swap(scratch);
}

} // namespace

void RichTextBox::settleColours(int docFrom, int docTo) const
{
    if (!m_colourOverlay)
        return;
    auto *self = const_cast<RichTextBox *>(this);
    QTextDocument *doc = document();
    const QuietScope quiet(self);
    QTextCursor c(doc);
    bool editing = false;
    QTextCharFormat fmt;
    for (QTextBlock b = doc->findBlock(qMax(0, docFrom)); b.isValid() && b.position() <= docTo; b = b.next()) {
        ColourOverlay *o = overlayOf(b);
        if (!o)
            continue;
        if (!editing) {
            c.beginEditBlock();
            editing = true;
        }
        const std::vector<ShownColour> shown = std::move(o->shown);
        b.setUserData(nullptr);
        b.layout()->clearFormats();
        int pos = b.position();
        for (const ShownColour &p : shown) {
            if (p.colour >= 0) {
                c.setPosition(pos);
                c.setPosition(pos + p.length, QTextCursor::KeepAnchor);
                fmt.setForeground(QBrush(QColor::fromRgba(QRgb(p.colour))));
                c.mergeCharFormat(fmt);
            }
            pos += p.length;
        }
    }
    if (editing)
        c.endEditBlock();
}

void RichTextBox::settleAllColours() const
{
    if (!m_colourOverlay)
        return;
    settleColours(0, document()->characterCount());
    m_colourOverlay = false;
}

void RichTextBox::settleSelectionColours() const
{
    const QTextCursor c = textCursor();
    settleColours(c.selectionStart(), c.selectionEnd());
}

qint64 RichTextBox::shownOfFragment(const QTextFragment &f) const
{
    const int index = f.charFormatIndex();
    if (index < 0)
        return -1;
    if (index >= int(m_shownByFormat.size()))
        m_shownByFormat.resize(size_t(index) + 1, -2);
    qint64 &shown = m_shownByFormat[size_t(index)];
    if (shown == -2) {
        const QTextCharFormat fmt = f.charFormat();
        const QBrush brush = fmt.foreground();
        shown = fmt.hasProperty(QTextFormat::ForegroundBrush) && brush.style() == Qt::SolidPattern
                    ? qint64(brush.color().rgba())
                    : -1;
    }
    return shown;
}

void RichTextBox::noteUniformFormat()
{
    // A plain text set in one step has one character format throughout.
    const QTextBlock first = document()->begin();
    const QTextBlock::iterator it = first.begin();
    m_uniformShown = it.atEnd() ? -1 : shownOfFragment(it.fragment());
}

namespace {

// The character format a block's layout is given for a colour: one per colour, shared, so that
// the layouts take it without building and hashing a new one per run.
const QTextCharFormat &layoutFormat(QRgb colour)
{
    static QHash<QRgb, QTextCharFormat> formats;
    auto it = formats.find(colour);
    if (it == formats.end()) {
        QTextCharFormat f;
        f.setForeground(QBrush(QColor::fromRgba(colour)));
        it = formats.insert(colour, f);
    }
    return it.value();
}

} // namespace

void RichTextBox::shownOfBlock(const QTextBlock &block, std::vector<ShownColour> &out) const
{
    if (m_colourOverlay) {
        if (const ColourOverlay *o = overlayOf(block)) {
            out = o->shown;
            return;
        }
    }
    out.clear();
    const int n = block.length() - 1;
    if (m_uniformShown != kShownMixed) {
        if (n > 0)
            out.push_back({n, m_uniformShown});
        return;
    }
    int offset = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd() && offset < n; ++it) {
        const QTextFragment f = it.fragment();
        const int len = qMin(n - offset, f.length());
        offset += f.length();
        out.push_back({len, shownOfFragment(f)});
    }
}

std::vector<RichTextBox::ShownColour> RichTextBox::shownForeground(int line) const
{
    beforeFormatAccess();
    std::vector<ShownColour> out;
    const QTextBlock b = document()->findBlockByNumber(line);
    if (line >= 0 && b.isValid())
        shownOfBlock(b, out);
    return out;
}

void RichTextBox::readLines(int first, int last, const std::function<void(const LineRead &)> &visit) const
{
    const QTextDocument *doc = document();
    const int lines = doc->blockCount();
    first = qMax(0, first);
    last = qMin(last, lines - 1);
    if (first > last)
        return;
    // A large share of the text is read in one piece, a few lines block by block.
    const bool whole = (last - first + 1) * kWholeReadShareDivisor >= lines;
    const QString all = whole ? doc->toRawText() : QString();
    std::vector<ShownColour> shown;
    QTextBlock block = doc->findBlockByNumber(first);
    int docStart = block.position();
    for (int line = first; line <= last && block.isValid(); ++line, block = block.next()) {
        const int n = block.length() - 1;
        QString own;
        QStringView text;
        if (whole) {
            text = QStringView(all).mid(docStart, n);
        } else {
            own = block.text();
            text = own;
        }
        shownOfBlock(block, shown);
        visit(LineRead{line, docStart + line, text, shown});
        docStart += n + 1;
    }
}

void RichTextBox::applyForeground(const std::vector<ColourRun> &runs)
{
    if (runs.empty())
        return;
    const QuietScope quiet(this);
    QTextDocument *doc = document();
    QTextCursor c(doc);
    c.beginEditBlock();
    const auto end = qScopeGuard([&c] { c.endEditBlock(); });
    // CR LF positions to document positions: the blocks are walked forward while the runs go
    // forward a little; a run further away or behind is found by search.
    const int length = textLength();
    QTextBlock block;
    int docStart = 0;   // of `block`
    int modelStart = 0; // of `block`, in CR LF positions
    auto toDoc = [&](int pos) {
        pos = qBound(0, pos, length);
        if (!block.isValid() || pos < modelStart || pos - modelStart > kWalkLimit) {
            block = doc->findBlock(toDocPos(pos));
            docStart = block.position();
            modelStart = docStart + block.blockNumber();
        }
        for (;;) {
            const int len = block.length(); // with its separator
            const QTextBlock next = block.next();
            if (pos < modelStart + len + 1 || !next.isValid())
                break;
            docStart += len;
            modelStart += len + 1;
            block = next;
        }
        return docStart + qMin(pos - modelStart, block.length() - 1);
    };
    if (runs.size() >= kOverlayRuns) {
        // Held by the blocks and drawn through their layouts.
        c.endEditBlock();
        int dirtyFrom = -1;
        int dirtyTo = -1;
        std::vector<std::pair<QTextBlock, int>> toDraw; // the blocks given colours (and where), each once
        std::vector<ShownColour> scratch;
        auto flush = [&](const QTextBlock &b, int bPos) {
            ColourOverlay *o = overlayOf(b);
            if (!o)
                return; // its colours were written over
            o->toDraw = false;
            QList<QTextLayout::FormatRange> ranges;
            int pos = 0;
            for (const ShownColour &p : o->shown) {
                if (p.colour >= 0) {
                    QTextLayout::FormatRange fr;
                    fr.start = pos;
                    fr.length = p.length;
                    fr.format = layoutFormat(QRgb(p.colour));
                    ranges.append(fr);
                }
                pos += p.length;
            }
            b.layout()->setFormats(ranges);
            if (dirtyFrom < 0 || bPos < dirtyFrom)
                dirtyFrom = bPos;
            dirtyTo = qMax(dirtyTo, bPos + b.length());
        };
        for (const ColourRun &r : runs) {
            if (r.length <= 0)
                continue;
            const int from = toDoc(r.start);
            const QTextBlock first = block; // holds `from`, at docStart
            const int firstPos = docStart;
            const int to = toDoc(r.start + qMin(r.length, length - r.start));
            if (to <= from)
                continue;
            const QTextBlock last = block;
            if (last != first && last.blockNumber() - first.blockNumber() > kDirectRunBreaks) {
                // The blocks it covers whole lose the colours they hold; those at its ends keep
                // theirs outside it.
                settleColours(from, from);
                settleColours(to, to);
                if (m_colourOverlay) {
                    for (QTextBlock b = first.next(); b.isValid() && b != last; b = b.next()) {
                        if (overlayOf(b)) {
                            b.setUserData(nullptr);
                            b.layout()->clearFormats();
                        }
                    }
                }
                QTextCursor d(doc);
                d.setPosition(from);
                d.setPosition(to, QTextCursor::KeepAnchor);
                QTextCharFormat f;
                f.setForeground(QBrush(QColor::fromRgba(r.colour)));
                const bool wholeText = from == 0 && to >= doc->characterCount() - 1;
                const qint64 before = m_uniformShown;
                d.mergeCharFormat(f);
                if (wholeText && before != kShownMixed)
                    noteUniformFormat(); // one format merged into one: still one
                continue;
            }
            int bPos = firstPos;
            for (QTextBlock b = first; b.isValid() && bPos < to; bPos += b.length(), b = b.next()) {
                const int n = b.length() - 1;
                const int s = qMax(0, from - bPos);
                const int e = qMin(n, to - bPos);
                if (e <= s)
                    continue;
                ColourOverlay *o = overlayOf(b);
                if (!o) {
                    std::vector<ShownColour> shown;
                    shownOfBlock(b, shown);
                    o = new ColourOverlay;
                    o->shown = std::move(shown);
                    b.setUserData(o);
                    m_colourOverlay = true;
                }
                paintPieces(o->shown, s, e, qint64(r.colour), scratch);
                if (!o->toDraw) {
                    o->toDraw = true;
                    toDraw.push_back({b, bPos});
                }
            }
        }
        for (const auto &d : toDraw)
            flush(d.first, d.second);
        if (dirtyFrom >= 0)
            doc->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
        c.beginEditBlock(); // ended by the guard
        return;
    }
    {
        int lo = length;
        int hi = 0;
        for (const ColourRun &r : runs) {
            lo = qMin(lo, r.start);
            hi = qMax(hi, r.start + r.length);
        }
        settleColours(toDocPos(lo), toDocPos(hi));
    }
    QTextCharFormat fmt;
    for (const ColourRun &r : runs) {
        if (r.length <= 0)
            continue;
        const int from = toDoc(r.start);
        const int to = toDoc(r.start + qMin(r.length, length - r.start));
        if (to <= from)
            continue;
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        fmt.setForeground(QBrush(QColor::fromRgba(r.colour)));
        c.mergeCharFormat(fmt);
    }
}

std::pair<int, int> RichTextBox::visibleLines() const
{
    const QTextDocument *doc = document();
    // The vertical scroll value counts the view's lines, wrapped lines included; a line of the
    // text is at least one of them.
    QTextBlock top = doc->findBlockByLineNumber(verticalScrollBar()->value());
    if (!top.isValid())
        top = doc->begin();
    const int spacing = qMax(1, QFontMetrics(font()).lineSpacing());
    const int shown = viewport()->height() / spacing + 2;
    const int first = top.blockNumber();
    return {first, qMin(doc->blockCount() - 1, first + shown)};
}

// ---------------------------------------------------------------------------------------------
// Characters, caret and view

QChar RichTextBox::charAt(int pos) const
{
    return pos >= 0 && pos < m_text.size() ? m_text.at(pos) : QChar();
}

QRect RichTextBox::caretRect(int pos) const
{
    QTextCursor c(document());
    c.setPosition(toDocPos(pos));
    return cursorRect(c);
}

QPoint RichTextBox::viewOrigin() const
{
    return viewport()->mapTo(const_cast<RichTextBox *>(this), QPoint(0, 0));
}

void RichTextBox::scrollLines(int lines)
{
    QScrollBar *bar = verticalScrollBar();
    const qint64 target = qint64(bar->value()) + lines;
    bar->setValue(int(qBound(qint64(bar->minimum()), target, qint64(bar->maximum()))));
}

QFont RichTextBox::textFont() const
{
    return font();
}

void RichTextBox::setTextFont(const QFont &f)
{
    setFont(f);
    m_view->setFont(f);
    // The Windows box's default tab stops: every half inch.
    m_view->setTabStopDistance(m_view->logicalDpiX() / 2.0);
}

void RichTextBox::setBorder(bool on)
{
    m_view->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
}

bool RichTextBox::hasBorder() const
{
    return m_view->frameShape() != QFrame::NoFrame;
}

bool RichTextBox::locked() const
{
    return isReadOnly();
}

void RichTextBox::setLocked(bool on)
{
    m_view->setReadOnly(on);
    if (on)
        m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    else
        m_view->setTextInteractionFlags(Qt::TextEditorInteraction);
}

void RichTextBox::setViewCursor(const QCursor &cursor)
{
    viewport()->setCursor(cursor);
}

void RichTextBox::setVerbMenu(bool on)
{
    m_view->setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void RichTextBox::refresh()
{
    viewport()->update();
    viewport()->repaint();
}

// ---------------------------------------------------------------------------------------------
// Formats of the selection, RTF, printing

namespace {

const int ProtectedProperty = QTextFormat::UserProperty + 0x5300;

// The protection shared by the selected characters (the caret's format without a selection).
QVariant selProtected(const QTextCursor &c)
{
    if (!c.hasSelection())
        return c.charFormat().boolProperty(ProtectedProperty);
    const QTextDocument *doc = c.document();
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    QVariant shared;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= from || f.position() >= to)
                continue;
            const bool on = f.charFormat().boolProperty(ProtectedProperty);
            if (!shared.isValid())
                shared = on;
            else if (shared.toBool() != on)
                return QVariant();
        }
    }
    return shared.isValid() ? shared : QVariant(false);
}

} // namespace

QVariant RichTextBox::selFormat(SelFormat what) const
{
    beforeFormatAccess();
    settleSelectionColours();
    const QTextCursor c = textCursor();
    switch (what) {
    case SelFormat::Alignment: return richformat::selAlignment(c);
    case SelFormat::Bold: return richformat::selBold(c);
    case SelFormat::Italic: return richformat::selItalic(c);
    case SelFormat::Strikethru: return richformat::selStrikethru(c);
    case SelFormat::Underline: return richformat::selUnderline(c);
    case SelFormat::Bullet: return richformat::selBullet(c);
    case SelFormat::BulletIndent: return richformat::selBulletIndent(c);
    case SelFormat::CharOffset: return richformat::selCharOffset(c);
    case SelFormat::TabCount: return richformat::selTabCount(c);
    case SelFormat::Color: return richformat::selColor(c);
    case SelFormat::HangingIndent: return richformat::selHangingIndent(c);
    case SelFormat::Indent: return richformat::selIndent(c);
    case SelFormat::RightIndent: return richformat::selRightIndent(c);
    case SelFormat::Protected: return selProtected(c);
    }
    return QVariant();
}

bool RichTextBox::setSelFormat(SelFormat what, const QVariant &value)
{
    beforeFormatAccess();
    settleSelectionColours();
    bool ok = true;
    {
        QuietScope quiet(this);
        QTextCursor c = textCursor();
        switch (what) {
        case SelFormat::Alignment: ok = richformat::setSelAlignment(c, value.toInt()); break;
        case SelFormat::Bold: richformat::setSelBold(c, value.toBool()); break;
        case SelFormat::Italic: richformat::setSelItalic(c, value.toBool()); break;
        case SelFormat::Strikethru: richformat::setSelStrikethru(c, value.toBool()); break;
        case SelFormat::Underline: richformat::setSelUnderline(c, value.toBool()); break;
        case SelFormat::Bullet: richformat::setSelBullet(c, value.toBool()); break;
        case SelFormat::BulletIndent: richformat::setSelBulletIndent(c, value.toInt()); break;
        case SelFormat::CharOffset: richformat::setSelCharOffset(c, value.toInt()); break;
        case SelFormat::TabCount: ok = richformat::setSelTabCount(c, value.toInt()); break;
        case SelFormat::Color: ok = richformat::setSelColor(c, value.toUInt()); break;
        case SelFormat::HangingIndent: richformat::setSelHangingIndent(c, value.toInt()); break;
        case SelFormat::Indent: richformat::setSelIndent(c, value.toInt()); break;
        case SelFormat::RightIndent: richformat::setSelRightIndent(c, value.toInt()); break;
        case SelFormat::Protected: {
            QTextCharFormat f;
            f.setProperty(ProtectedProperty, value.toBool());
            c.mergeCharFormat(f);
            break;
        }
        }
        setTextCursor(c);
    }
    return ok;
}

QVariant RichTextBox::selTab(int index) const
{
    return richformat::selTabs(textCursor(), index);
}

bool RichTextBox::setSelTab(int index, int twips)
{
    QuietScope quiet(this);
    QTextCursor c = textCursor();
    const bool ok = richformat::setSelTabs(c, index, twips);
    setTextCursor(c);
    return ok;
}

QByteArray RichTextBox::rtf() const
{
    beforeFormatAccess();
    settleAllColours();
    return rtf::write(*document());
}

QByteArray RichTextBox::selRtf() const
{
    beforeFormatAccess();
    settleSelectionColours();
    const QTextCursor c = textCursor();
    return rtf::write(*document(), c.selectionStart(), c.selectionEnd());
}

void RichTextBox::setRtf(const QByteArray &rtfText)
{
    replaceAll([&](QTextCursor &c) { rtf::read(rtfText, c.document()); });
}

void RichTextBox::setSelRtf(const QByteArray &rtfText)
{
    editSelection([&](QTextCursor &c) { rtf::insert(rtfText, c); });
}

void RichTextBox::loadPlainText(const QString &text)
{
    const QString docText = toDocText(text);
    replaceAll([&](QTextCursor &c) { c.insertText(docText); });
}

void RichTextBox::print(QPrinter *printer) const
{
    beforeFormatAccess();
    settleAllColours();
    const QTextCursor c = textCursor();
    QTextDocument doc;
    doc.setDefaultFont(font());
    QTextCursor into(&doc);
    if (c.hasSelection())
        into.insertFragment(c.selection());
    else
        into.insertFragment(QTextDocumentFragment(document()));
    doc.print(printer);
}

QPoint RichTextBox::scrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void RichTextBox::setScrollPosition(const QPoint &pos)
{
    horizontalScrollBar()->setValue(pos.x());
    verticalScrollBar()->setValue(pos.y());
}

QString RichTextBox::normalizeLineEnds(const QString &text)
{
    return lineends::unify(text, QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------------------------------------
// Text and selection

QString RichTextBox::text() const
{
    // The box keeps a CR LF copy that every edit updates in place, so that reading the text does
    // not walk the whole document; the whole of it is put together once after each edit.
    return m_text.toString();
}

QString RichTextBox::textMid(int start, int length) const
{
    return m_text.mid(start, length);
}

QString RichTextBox::docRangeText(int docFrom, int docTo) const
{
    if (docTo <= docFrom)
        return QString();
    QTextCursor c(document());
    c.setPosition(docFrom);
    c.setPosition(docTo, QTextCursor::KeepAnchor);
    const QString raw = c.selectedText();
    return fromDocText(raw, int(raw.count(QChar::ParagraphSeparator)));
}

void RichTextBox::setText(const QString &newText)
{
    const QString docText = toDocText(newText);
    EditSpan edit{0, m_text.toString(), QString()};
    {
        QuietScope quiet(this);
        m_mirrorEdit = true;
        m_shownByFormat.clear();
        m_colourOverlay = false; // the blocks that held colours go
        // The view is emptied by its own call, and the text goes in with one insertion in the
        // character format the caret had (the format the view's own setPlainText keeps). That
        // call would write the format over the whole new text once more.
        m_view->setPlainText(QString());
        m_view->textCursor().insertText(docText);
        m_mirrorEdit = false;
        QTextCursor c(document());
        setTextCursor(c);
        noteUniformFormat();
    }
    m_text = fromDocText(document()->toRawText(), document()->blockCount() - 1);
    edit.inserted = m_text.toString();
    reportEdit(std::move(edit));
}

int RichTextBox::selStart() const
{
    return toModelPos(textCursor().selectionStart());
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return toModelPos(c.selectionEnd()) - toModelPos(c.selectionStart()) + (endsAfterCr() ? 1 : 0);
}

QString RichTextBox::selText() const
{
    const QString raw = textCursor().selectedText();
    QString t = fromDocText(raw, int(raw.count(QChar::ParagraphSeparator)));
    if (endsAfterCr())
        t += QLatin1Char('\r');
    return t;
}

bool RichTextBox::isBetweenCrLf(int pos) const
{
    return pos > 0 && pos < m_text.size() && m_text.at(pos - 1) == QLatin1Char('\r') && m_text.at(pos) == QLatin1Char('\n');
}

bool RichTextBox::endsAfterCr() const
{
    if (m_crTail.docPosition < 0 || m_crTail.edits != m_editCount)
        return false;
    const QTextCursor c = textCursor();
    return c.anchor() == m_crTail.docAnchor && c.position() == m_crTail.docPosition;
}

void RichTextBox::setDocSelection(int docAnchor, int docPosition, bool crTail)
{
    m_crTail = crTail ? CrTail{docAnchor, docPosition, m_editCount} : CrTail();
    {
        QuietScope quiet(this);
        QTextCursor c(document());
        c.setPosition(docAnchor);
        c.setPosition(docPosition, QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    reportSelection();
}

void RichTextBox::setSelStart(int pos)
{
    const int d = toDocPos(pos);
    setDocSelection(d, d);
}

void RichTextBox::setSelLength(int length)
{
    const int start = selStart();
    // Limited to the text before it is added, so that no length can overflow the position.
    const int end = start + qBound(0, length, textLength() - start);
    setDocSelection(toDocPos(start), toDocPos(end));
}

void RichTextBox::setSelLengthKeepingCr(int length)
{
    const int start = selStart();
    const int end = start + qBound(0, length, textLength() - start);
    setDocSelection(toDocPos(start), toDocPos(end), end > start && isBetweenCrLf(end));
}

RichTextBox::Selection RichTextBox::selection() const
{
    const QTextCursor c = textCursor();
    return {toModelPos(c.anchor()), toModelPos(c.position()) + (endsAfterCr() ? 1 : 0)};
}

void RichTextBox::setSelection(const Selection &sel)
{
    setDocSelection(toDocPos(sel.anchor), toDocPos(sel.position),
                    sel.position > sel.anchor && isBetweenCrLf(sel.position));
}

void RichTextBox::setSelText(const QString &newText)
{
    QTextCursor c = textCursor();
    const QString docText = toDocText(newText);
    if (docText.isEmpty() && !c.hasSelection())
        return;
    settleColours(c.selectionStart(), c.selectionEnd());
    const int start = toModelPos(c.selectionStart());
    const int removed = toModelPos(c.selectionEnd()) - start;
    {
        QuietScope quiet(this);
        m_mirrorEdit = true;
        c.insertText(docText);
        m_mirrorEdit = false;
        setTextCursor(c);
    }
    QString inserted = docText;
    inserted.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    EditSpan edit{start, m_text.mid(start, removed), inserted};
    m_text.replace(start, removed, inserted);
    reportEdit(std::move(edit));
}

void RichTextBox::replaceRange(int from, int to, const QString &text, int anchor, int position)
{
    const int docFrom = toDocPos(from);
    const int docTo = toDocPos(to);
    from = toModelPos(docFrom);
    to = toModelPos(docTo);
    EditSpan edit{from, m_text.mid(from, to - from), text};
    settleColours(docFrom, docTo);
    {
        QuietScope quiet(this);
        QTextCursor c(document());
        c.setPosition(docFrom);
        c.setPosition(docTo, QTextCursor::KeepAnchor);
        m_mirrorEdit = true;
        c.insertText(toDocText(text));
        m_mirrorEdit = false;
    }
    m_text.replace(from, to - from, text);
    {
        QuietScope quiet(this);
        QTextCursor c(document());
        c.setPosition(toDocPos(anchor));
        c.setPosition(toDocPos(position), QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    reportEdit(std::move(edit));
}

void RichTextBox::editSelection(const std::function<void(QTextCursor &)> &edit)
{
    settleSelectionColours();
    QTextCursor c = textCursor();
    const int start = toModelPos(c.selectionStart());
    const int removed = toModelPos(c.selectionEnd()) - start;
    const int before = textLength();
    EditSpan span{start, m_text.mid(start, removed), QString()};
    {
        QuietScope quiet(this);
        c.beginEditBlock();
        edit(c);
        c.endEditBlock();
        setTextCursor(c);
    }
    const int added = textLength() - before + removed;
    span.inserted = docRangeText(toDocPos(start), toDocPos(start + added));
    m_text.replace(start, removed, span.inserted);
    if (m_text.size() != textLength()) // the edit reached beyond the selection
        m_text = fromDocText(document()->toRawText(), document()->blockCount() - 1);
    reportEdit(std::move(span));
}

void RichTextBox::replaceAll(const std::function<void(QTextCursor &)> &edit)
{
    EditSpan span{0, m_text.toString(), QString()};
    {
        QuietScope quiet(this);
        m_shownByFormat.clear();
        m_colourOverlay = false; // the blocks that held colours go
        m_view->setPlainText(QString());
        QTextCursor c(document());
        edit(c);
        setTextCursor(QTextCursor(document()));
    }
    m_text = fromDocText(document()->toRawText(), document()->blockCount() - 1);
    span.inserted = m_text.toString();
    reportEdit(std::move(span));
}

QString RichTextBox::limitedForInput(const QString &text, int replaced) const
{
    if (m_maxLength <= 0)
        return text;
    const QString crlf = normalizeLineEnds(text);
    const int room = m_maxLength - (textLength() - (replaced < 0 ? selLength() : replaced));
    if (room <= 0)
        return QString();
    if (crlf.size() <= room)
        return crlf;
    QString cut = crlf.left(room);
    if (cut.endsWith(QLatin1Char('\r')))
        cut.chop(1); // never half a line break
    return cut;
}

void RichTextBox::replaceDocRange(int docFrom, int docTo, const QString &newText)
{
    {
        QuietScope quiet(this);
        QTextCursor c(document());
        c.setPosition(docFrom);
        c.setPosition(docTo, QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    setSelText(newText);
}

// ---------------------------------------------------------------------------------------------
// Reports

void RichTextBox::reportSelection()
{
    const QTextCursor c = textCursor();
    const int s = toModelPos(c.selectionStart());
    const int e = toModelPos(c.selectionEnd()) + (endsAfterCr() ? 1 : 0);
    if (s == m_reportedStart && e == m_reportedEnd)
        return;
    m_reportedStart = s;
    m_reportedEnd = e;
    if (m_listener)
        m_listener->rtbSelChange();
}

void RichTextBox::reportEdit(EditSpan edit)
{
    if (edit.removed == edit.inserted) { // formats only, or the same text written over itself
        edit.removed.clear();
        edit.inserted.clear();
    }
    // An edit made inside a Change handler is reported on its own; then the handler goes on with
    // the edit it was told of.
    const bool nested = m_changeDepth > 0;
    EditSpan outer;
    if (nested)
        outer = m_lastEdit;
    m_lastEdit = std::move(edit);
    ++m_editCount;
    reportSelection();
    if (m_listener) {
        ++m_changeDepth;
        const auto leave = qScopeGuard([this] { --m_changeDepth; });
        m_listener->rtbChange();
    }
    if (nested)
        m_lastEdit = std::move(outer);
}

void RichTextBox::onCursorMoved()
{
    if (m_quietDepth == 0)
        reportSelection();
}

void RichTextBox::onContentsChange(int from, int removed, int added)
{
    m_uniformShown = kShownMixed;
    if (removed != added || m_quietDepth == 0)
        ++m_editCount;
    if (m_mirrorEdit)
        return; // a pipeline edit: it updates the copy and reports itself
    if (m_quietDepth > 0) {
        // Formats change as many characters as they keep; a text edit made around the pipeline
        // inside a quiet scope still leaves the copy right.
        if (removed != added || m_text.size() != textLength())
            m_text = fromDocText(document()->toRawText(), document()->blockCount() - 1);
        return;
    }
    // A change that did not come through the pipeline. The copy still holds the text before it;
    // the text before `from` is untouched, so the copy is patched from there.
    const int start = toModelPos(from);
    int end = start; // the end of the removed part in the old text
    for (int n = 0; n < removed && end < m_text.size(); ++n)
        end += (m_text.at(end) == QLatin1Char('\r') && end + 1 < m_text.size() && m_text.at(end + 1) == QLatin1Char('\n')) ? 2 : 1;
    const int docEnd = document()->characterCount() - 1;
    EditSpan edit{start, m_text.mid(start, end - start), docRangeText(qMin(from, docEnd), qMin(from + added, docEnd))};
    if (!m_externalPending)
        m_externalBase = m_text.toString();
    m_text.replace(start, end - start, edit.inserted);
    if (m_text.size() != textLength()) { // counts that do not fit the copy: read it afresh
        m_text = fromDocText(document()->toRawText(), document()->blockCount() - 1);
        m_externalMerged = true;
    }
    if (!m_externalPending && edit.removed == edit.inserted && !m_externalMerged) {
        m_externalBase.clear(); // formats only (a preedit text shown, say): no change to report
        return;
    }
    if (m_externalPending)
        m_externalMerged = true;
    m_externalPending = true;
    m_externalEdit = std::move(edit);
}

void RichTextBox::onTextChanged()
{
    if (m_quietDepth > 0 || !m_externalPending)
        return;
    m_externalPending = false;
    EditSpan edit = std::move(m_externalEdit);
    if (m_externalMerged) {
        // Several changes in one: the span between the common beginning and end of the texts.
        const QString &a = m_externalBase;
        const QString b = m_text.toString();
        int head = 0;
        const int shorter = int(qMin(a.size(), b.size()));
        while (head < shorter && a.at(head) == b.at(head))
            ++head;
        int tail = 0;
        while (tail < shorter - head && a.at(a.size() - 1 - tail) == b.at(b.size() - 1 - tail))
            ++tail;
        edit = EditSpan{head, a.mid(head, a.size() - head - tail), b.mid(head, b.size() - head - tail)};
        m_externalMerged = false;
    }
    m_externalBase.clear();
    reportEdit(std::move(edit));
}

// ---------------------------------------------------------------------------------------------
// Guards

RichTextBox::RedrawOff::RedrawOff(RichTextBox *box)
    : m_box(box)
{
    if (m_box->m_redrawOffDepth++ == 0)
        m_box->viewport()->setUpdatesEnabled(false);
}

RichTextBox::RedrawOff::~RedrawOff()
{
    if (--m_box->m_redrawOffDepth == 0) {
        m_box->viewport()->setUpdatesEnabled(true);
        m_box->viewport()->update();
    }
}

RichTextBox::QuietScope::QuietScope(RichTextBox *box)
    : m_box(box)
{
    ++m_box->m_quietDepth;
}

RichTextBox::QuietScope::~QuietScope()
{
    --m_box->m_quietDepth;
}

// ---------------------------------------------------------------------------------------------
// Keys

int RichTextBox::shiftFromQt(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= shiftbits::Shift;
    if (mods & Qt::ControlModifier)
        s |= shiftbits::Ctrl;
    if (mods & Qt::AltModifier)
        s |= shiftbits::Alt;
    return s;
}

int RichTextBox::keyCodeFromQt(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vk::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    // The keys of the punctuation characters, shifted or not (US layout codes).
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return keyCodeOfCharacter(e->text());
    }
}

bool RichTextBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)
        return viewEvent(e);
    return QWidget::event(e);
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    viewKeyPress(e);
}

void RichTextBox::keyReleaseEvent(QKeyEvent *e)
{
    viewKeyRelease(e);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    viewInputMethod(e);
}

bool RichTextBox::viewEvent(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Claim only the strokes the box handles itself, so that menu shortcuts (Ctrl+Y, Ctrl+F ...)
        // still reach the menu while the box has the focus.
        auto *k = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const int code = keyCodeFromQt(k);
        bool mine = false;
        if (mods == Qt::ControlModifier && !(k->modifiers() & Qt::ShiftModifier))
            mine = code == 'Z' || code == 'C' || code == 'V' || code == 'X' || isNavigationKey(code)
                || code == vk::Back || code == vk::Delete || code == vk::Insert;
        else if (mods == Qt::ControlModifier)
            mine = isNavigationKey(code);
        else if (mods == Qt::NoModifier)
            // Keys that type or edit or move; function keys stay free for the menus (F3 ...).
            mine = (!k->text().isEmpty() && !(code >= vk::F1 && code < vk::F1 + 24)) || isNavigationKey(code)
                || code == vk::Tab || code == vk::Return || code == vk::Back || code == vk::Delete
                || code == vk::Escape || code == vk::Insert;
        if (mine)
            k->accept();
        else
            k->ignore();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            viewKeyPress(k);
            return true;
        }
    }
    return m_view->baseEvent(e);
}

void RichTextBox::viewKeyPress(QKeyEvent *e)
{
    e->accept();
    int keyCode = keyCodeFromQt(e);
    int shift = shiftFromQt(e->modifiers());
    if (e->key() == Qt::Key_Backtab)
        shift |= shiftbits::Shift;
    const int original = keyCode;
    if (keyCode != 0 && m_listener)
        m_listener->rtbKeyDown(keyCode, shift);
    if (original != 0 && keyCode == 0)
        return; // cancelled by the listener
    defaultKeyDown(keyCode, shift, e, keyCode != original);
}

void RichTextBox::viewKeyRelease(QKeyEvent *e)
{
    e->accept();
    int keyCode = keyCodeFromQt(e);
    int shift = shiftFromQt(e->modifiers());
    if (keyCode != 0 && m_listener)
        m_listener->rtbKeyUp(keyCode, shift);
}

void RichTextBox::defaultKeyDown(int keyCode, int shift, QKeyEvent *original, bool changed)
{
    const bool ctrl = shift & shiftbits::Ctrl;
    const bool alt = shift & shiftbits::Alt;

    // The characters the key types.
    QString chars = changed ? textForKeyCode(keyCode, shift) : original->text();
    if (alt && !ctrl)
        chars.clear();
    if (keyCode >= 'A' && keyCode <= 'Z' && ctrl && !alt)
        chars = QString(QChar(keyCode - 64)); // Ctrl+letter: a control character
    switch (keyCode) {
    case vk::Return: chars = QString(QChar(13)); break;
    case vk::Back: chars = QString(QChar(ctrl ? 127 : 8)); break;
    case vk::Tab: chars = QString(QChar(9)); break;
    case vk::Escape: chars = QString(QChar(27)); break;
    case vk::Delete:
    case vk::Insert: chars.clear(); break;
    default:
        if (isNavigationKey(keyCode))
            chars.clear();
        break;
    }
    // Keypad and other keys may deliver control characters we do not type.
    if (chars.size() == 1 && chars.at(0).unicode() == 127 && keyCode != vk::Back)
        chars.clear();

    if (!chars.isEmpty()) {
        typeCharacters(chars, shift);
        return;
    }

    // Keys that type nothing: the box's own work.
    if (keyCode == vk::Delete) {
        if (shift == shiftbits::Shift) { // cut
            if (textCursor().hasSelection() && !isReadOnly()) {
                QApplication::clipboard()->setText(selText());
                setSelText(QString());
            }
        } else {
            deleteForward(ctrl);
        }
        ensureCursorVisible();
        return;
    }
    if (keyCode == vk::Insert) {
        if (shift == shiftbits::Shift && !isReadOnly())
            setSelText(limitedForInput(QApplication::clipboard()->text()));
        else if (shift == shiftbits::Ctrl && textCursor().hasSelection())
            QApplication::clipboard()->setText(selText());
        ensureCursorVisible();
        return;
    }
    if (isNavigationKey(keyCode)) {
        QKeyEvent nav(QEvent::KeyPress, qtKeyForKeyCode(keyCode), modifiersFromShift(shift));
        m_view->baseKeyPress(&nav);
    }
}

void RichTextBox::typeCharacters(const QString &chars, int shift)
{
    const QList<uint> codes = chars.toUcs4();
    for (uint code : codes) {
        int keyAscii = int(code);
        if (m_listener)
            m_listener->rtbKeyPress(keyAscii);
        if (keyAscii != 0)
            typeCharacter(keyAscii, shift);
    }
}

void RichTextBox::typeCharacter(int keyAscii, int shift)
{
    Q_UNUSED(shift)
    if (keyAscii == 1) { // Ctrl+A
        QTextCursor c(document());
        c.movePosition(QTextCursor::End);
        setDocSelection(0, c.position());
        return;
    }
    if (isReadOnly())
        return;
    switch (keyAscii) {
    case 8: deleteBackward(false); break;
    case 127: deleteBackward(true); break;
    case 10:
    case 13:
    case 9: {
        const QString typed = limitedForInput(keyAscii == 9 ? QStringLiteral("\t") : QStringLiteral("\r\n"));
        if (!typed.isEmpty())
            setSelText(typed);
        break;
    }
    default:
        if (keyAscii < 32)
            return; // other control characters type nothing
        {
            const QString typed = limitedForInput(QString::fromUcs4(reinterpret_cast<const char32_t *>(&keyAscii), 1));
            if (!typed.isEmpty())
                setSelText(typed);
        }
        break;
    }
    ensureCursorVisible();
}

void RichTextBox::deleteBackward(bool word)
{
    deleteFromCaret(word ? QTextCursor::PreviousWord : QTextCursor::PreviousCharacter);
}

void RichTextBox::deleteForward(bool word)
{
    deleteFromCaret(word ? QTextCursor::NextWord : QTextCursor::NextCharacter);
}

void RichTextBox::deleteFromCaret(int move)
{
    if (isReadOnly())
        return;
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        setSelText(QString());
        return;
    }
    const int caret = c.position();
    c.movePosition(QTextCursor::MoveOperation(move), QTextCursor::MoveAnchor);
    if (c.position() == caret)
        return;
    replaceDocRange(qMin(caret, c.position()), qMax(caret, c.position()), QString());
}

void RichTextBox::viewInputMethod(QInputMethodEvent *e)
{
    // Committed text is typed through the pipeline, character by character; text the input method
    // replaces around the caret is selected first, so that the first character replaces it.
    const QString commit = e->commitString();
    if (!isReadOnly() && e->replacementLength() > 0) {
        const int docEnd = document()->characterCount() - 1;
        const int caret = textCursor().position();
        const int from = qBound(0, caret + e->replacementStart(), docEnd);
        const int to = qBound(from, from + e->replacementLength(), docEnd);
        setDocSelection(from, to);
        if (commit.isEmpty())
            setSelText(QString());
    }
    // The preedit text is only shown, never part of the document.
    QInputMethodEvent preeditOnly(e->preeditString(), e->attributes());
    m_view->baseInputMethod(&preeditOnly);
    if (!commit.isEmpty())
        typeCharacters(commit, 0);
    e->accept();
}

// ---------------------------------------------------------------------------------------------
// Mouse

float RichTextBox::twips(qreal px)
{
    return float(px * 15.0);
}

void RichTextBox::viewMousePress(QMouseEvent *e)
{
    m_view->baseMousePress(e);
    m_pressInside = true;
    if (m_listener)
        m_listener->rtbMouseDown(mouseButtons(e->button()), shiftFromQt(e->modifiers()),
                                 twips(e->position().x()), twips(e->position().y()));
}

void RichTextBox::viewMouseMove(QMouseEvent *e)
{
    // A drag of the selection starts (and runs to its end) inside the widget's move handling.
    m_inMouseMove = true;
    m_view->baseMouseMove(e);
    m_inMouseMove = false;
    m_ownDrag = nullptr;
    if (m_listener)
        m_listener->rtbMouseMove(mouseButtons(e->buttons()), shiftFromQt(e->modifiers()),
                                 twips(e->position().x()), twips(e->position().y()));
}

void RichTextBox::viewMouseRelease(QMouseEvent *e)
{
    m_view->baseMouseRelease(e);
    const bool click = m_pressInside && viewport()->rect().contains(e->position().toPoint());
    m_pressInside = false;
    if (m_listener)
        m_listener->rtbMouseUp(mouseButtons(e->button()), shiftFromQt(e->modifiers()),
                               twips(e->position().x()), twips(e->position().y()));
    if (click && m_listener)
        m_listener->rtbClick();
}

void RichTextBox::viewMouseDoubleClick(QMouseEvent *e)
{
    m_view->baseMouseDoubleClick(e);
    m_pressInside = true;
    if (m_listener)
        m_listener->rtbDblClick();
}

// ---------------------------------------------------------------------------------------------
// Drag and drop: the dropped text goes in like typed text.

void RichTextBox::viewDrop(QDropEvent *e)
{
    // The box makes the drop itself, as one edit of the pipeline: Qt's own drop edits inside an
    // edit block that holds back the removal's report while the insertion is reported.
    {
        QDragLeaveEvent leave; // takes away the drop caret the drag showed
        m_view->baseDragLeave(&leave);
    }
    const QMimeData *data = e->mimeData();
    if (!data || !canInsertFromMimeData(data)) {
        e->ignore();
        return;
    }
    const int dropPos = toModelPos(cursorForPosition(e->position().toPoint()).position());
    const bool fromHere = e->source() == viewport() || e->source() == m_view || e->source() == this
                          || (m_ownDrag && data == m_ownDrag);
    if (fromHere && e->dropAction() == Qt::MoveAction) {
        // A move inside the box: one change over the moved text and the text it jumps over; the
        // moved text ends selected at its new place. Dropped onto itself, nothing moves.
        const QTextCursor sel = textCursor();
        const int s = toModelPos(sel.selectionStart());
        const int end = toModelPos(sel.selectionEnd()); // a line break is moved whole or not at all
        if (dropPos >= s && dropPos <= end) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
            return;
        }
        const QString moved = m_text.mid(s, end - s);
        if (dropPos <= s)
            replaceRange(dropPos, end, moved + m_text.mid(dropPos, s - dropPos), dropPos, dropPos + int(moved.size()));
        else
            replaceRange(s, dropPos, m_text.mid(end, dropPos - end) + moved, dropPos - int(moved.size()), dropPos);
        e->setDropAction(Qt::MoveAction);
        e->accept();
        ensureCursorVisible();
        return;
    }
    // A copy, or a text from elsewhere: inserted at the drop point as typed text would be.
    const QString text = normalizeLineEnds(limitedForInput(data->text(), 0));
    if (!text.isEmpty())
        replaceRange(dropPos, dropPos, text, dropPos, dropPos + int(text.size()));
    e->setDropAction(fromHere ? Qt::CopyAction : e->proposedAction());
    e->accept();
    ensureCursorVisible();
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText() && !isReadOnly();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText() && !isReadOnly())
        setSelText(limitedForInput(source->text()));
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    settleSelectionColours(); // Qt may take the selection away after a drag
    auto *data = new QMimeData;
    data->setText(selText());
    if (m_inMouseMove)
        m_ownDrag = data; // a drag of the selection starts
    return data;
}
