#include "pad/zazev_memo.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "pad/pad_accessible.h"
#include "pad/pad_text.h"
#include "storage/text_file.h"

namespace zazirev {

namespace {

constexpr QByteArrayView CrLf("\r\n", 2);

// Whether the key gives the editor a character: typed characters and the control characters
// of Backspace, Enter, Tab and Ctrl combinations. Delete and Alt combinations give none.
bool givesCharacter(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return false;
    return !event->text().isEmpty() || event->key() == Qt::Key_Backspace;
}

// Keys that the pad binds with Ctrl and Shift (see bindKeys).
bool isEditingKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            return true;
        default:
            return false;
    }
}

bool endsWithCrLf(QByteArrayView bytes) {
    return bytes.size() >= 2 && bytes.sliced(bytes.size() - 2) == CrLf;
}

}  // namespace

TZazevMemo::TZazevMemo(QWidget* parent) : QsciScintillaBase(parent) {
    // After QScintilla's own factory, which the first editor installs: the last installed is
    // asked first.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(padAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    useNewDocument(0);
    // No change is reported: QScintilla's handler of the notification counts the characters
    // from the start of the text to the change, on every keystroke. The line index is kept
    // without it (see lines()).
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETMULTIPLESELECTION, 0);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0);
    SendScintilla(SCI_USEPOPUP, SC_POPUP_NEVER);
    for (int margin = 0; margin < 5; ++margin) SendScintilla(SCI_SETMARGINWIDTHN, margin, 0L);
    SendScintilla(SCI_SETMARGINLEFT, 0, 2L);
    bindKeys();
    applyFont();
}

void TZazevMemo::bindKeys() {
    // Scintilla's own map would take many Ctrl combinations from the window's shortcuts; the
    // pad binds ordinary editing only. Clipboard keys, Ctrl+A and Insert are handled in
    // keyPressEvent.
    SendScintilla(SCI_CLEARALLCMDKEYS);
    struct Binding {
        int key;
        int modifiers;
        int command;
    };
    constexpr int S = SCMOD_SHIFT, C = SCMOD_CTRL;
    const Binding bindings[] = {
        {SCK_LEFT, 0, SCI_CHARLEFT},       {SCK_LEFT, S, SCI_CHARLEFTEXTEND},
        {SCK_LEFT, C, SCI_WORDLEFT},       {SCK_LEFT, C | S, SCI_WORDLEFTEXTEND},
        {SCK_RIGHT, 0, SCI_CHARRIGHT},     {SCK_RIGHT, S, SCI_CHARRIGHTEXTEND},
        {SCK_RIGHT, C, SCI_WORDRIGHT},     {SCK_RIGHT, C | S, SCI_WORDRIGHTEXTEND},
        {SCK_UP, 0, SCI_LINEUP},           {SCK_UP, S, SCI_LINEUPEXTEND},
        {SCK_UP, C, SCI_LINESCROLLUP},     {SCK_DOWN, 0, SCI_LINEDOWN},
        {SCK_DOWN, S, SCI_LINEDOWNEXTEND}, {SCK_DOWN, C, SCI_LINESCROLLDOWN},
        {SCK_HOME, 0, SCI_HOME},           {SCK_HOME, S, SCI_HOMEEXTEND},
        {SCK_HOME, C, SCI_DOCUMENTSTART},  {SCK_HOME, C | S, SCI_DOCUMENTSTARTEXTEND},
        {SCK_END, 0, SCI_LINEEND},         {SCK_END, S, SCI_LINEENDEXTEND},
        {SCK_END, C, SCI_DOCUMENTEND},     {SCK_END, C | S, SCI_DOCUMENTENDEXTEND},
        {SCK_PRIOR, 0, SCI_PAGEUP},        {SCK_PRIOR, S, SCI_PAGEUPEXTEND},
        {SCK_NEXT, 0, SCI_PAGEDOWN},       {SCK_NEXT, S, SCI_PAGEDOWNEXTEND},
        {SCK_DELETE, 0, SCI_CLEAR},        {SCK_DELETE, C, SCI_DELWORDRIGHT},
        {SCK_BACK, 0, SCI_DELETEBACK},     {SCK_BACK, S, SCI_DELETEBACK},
        {SCK_BACK, C, SCI_DELWORDLEFT},    {SCK_RETURN, 0, SCI_NEWLINE},
        {SCK_RETURN, S, SCI_NEWLINE},      {SCK_TAB, 0, SCI_TAB},
        {SCK_ESCAPE, 0, SCI_CANCEL},
    };
    for (const Binding& b : bindings)
        SendScintilla(SCI_ASSIGNCMDKEY, static_cast<unsigned long>(b.key | (b.modifiers << 16)),
                      long(b.command));
}

void TZazevMemo::applyFont() {
    const QFont f = font();
    const QByteArray family = f.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    const qreal points = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, long(points * 100));
    SendScintilla(SCI_STYLESETBOLD, STYLE_DEFAULT, long(f.bold()));
    SendScintilla(SCI_STYLESETITALIC, STYLE_DEFAULT, long(f.italic()));
    SendScintilla(SCI_STYLECLEARALL);
}

void TZazevMemo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) applyFont();
    QsciScintillaBase::changeEvent(event);
}

QByteArrayView TZazevMemo::Bytes() const {
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, SendScintilla(SCI_GETLENGTH));
}

QString TZazevMemo::Text() const {
    return decodeTextExact(Bytes());
}

void TZazevMemo::SetText(const QString& text) {
    SetBytes(encodeTextExact(text));
}

void TZazevMemo::useNewDocument(qsizetype capacity) {
    // Without a lexer the per-byte style buffer would only cost memory. A new document of the
    // right size also spares the buffer's growth by doubling, and the undo history goes with
    // the old one.
    const long document = SendScintilla(SCI_CREATEDOCUMENT, static_cast<unsigned long>(capacity),
                                        long(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<void*>(document));
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<void*>(document));
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
}

void TZazevMemo::SetBytes(QByteArrayView bytes) {
    useNewDocument(bytes.size());
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    // Through the length-taking call: a NUL does not end the text.
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0L);
    linesStale_ = true;  // indexed when first asked for: a load need not wait for it
}

void TZazevMemo::Clear() {
    SetBytes({});
}

qsizetype TZazevMemo::Count() const {
    return lines().count(Bytes());
}

QString TZazevMemo::Line(qsizetype i) const {
    if (i < 0 || i >= Count()) return {};
    const QByteArrayView bytes = Bytes();
    const qsizetype start = lines().lineStart(i);
    const qsizetype end = lines().lineEnd(i, bytes.size());
    // At most three bytes per code unit are read for the capped line.
    const qsizetype read = std::min(end - start, PadText::MaxLineRead * 3 + 3);
    return decodeTextExact(bytes.sliced(start, read)).left(PadText::MaxLineRead);
}

bool TZazevMemo::showsEnd() const {
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    return SendScintilla(SCI_GETFIRSTVISIBLELINE) + SendScintilla(SCI_LINESONSCREEN) >= lines;
}

void TZazevMemo::Add(const QString& s) {
    AddBytes({encodeTextExact(s)});
}

void TZazevMemo::AddBytes(std::initializer_list<QByteArrayView> pieces) {
    const QByteArrayView bytes = Bytes();
    const bool breakFirst = !bytes.isEmpty() && !endsWithCrLf(bytes);
    const bool follow = showsEnd();
    lines();  // up to date before it is extended
    const qsizetype oldSize = bytes.size();
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    auto append = [this](QByteArrayView piece) {
        if (!piece.isEmpty())
            SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(piece.size()), piece.data());
    };
    if (breakFirst) append(CrLf);
    for (QByteArrayView piece : pieces) append(piece);
    if (!breakFirst) append(CrLf);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    const QByteArrayView now = Bytes();
    const qsizetype windowStart = std::max<qsizetype>(0, oldSize - 1);
    lines_.edit(oldSize, oldSize, now.size(), now.sliced(windowStart), windowStart);
    SendScintilla(SCI_SETSAVEPOINT);
    if (follow) ScrollAtEnd();
}

const CrLfLineIndex& TZazevMemo::lines() const {
    // The index is valid at the save point, which is set whenever it is made: every edit of
    // the user's leaves that point, and undo or redo back to it bring back the very text it
    // was made for. The pad's own edits (loads, captures) keep it up to date themselves.
    if (linesStale_ || SendScintilla(SCI_GETMODIFY)) {
        lines_.reset(Bytes());
        linesStale_ = false;
        SendScintilla(SCI_SETSAVEPOINT);
    }
    return lines_;
}

qsizetype TZazevMemo::bytePosOfUnit(qsizetype units) const {
    return byteIndexOfUnit(Bytes(), std::max<qsizetype>(0, units));
}

qsizetype TZazevMemo::unitOfBytePos(qsizetype pos) const {
    return utf16Length(Bytes().first(std::clamp<qsizetype>(pos, 0, Bytes().size())));
}

qsizetype TZazevMemo::SelStart() const {
    return unitOfBytePos(SendScintilla(SCI_GETSELECTIONSTART));
}

qsizetype TZazevMemo::SelLength() const {
    const QByteArrayView bytes = Bytes();
    const qsizetype start = SendScintilla(SCI_GETSELECTIONSTART);
    const qsizetype end = SendScintilla(SCI_GETSELECTIONEND);
    return utf16Length(bytes.sliced(start, end - start));
}

void TZazevMemo::SetSelection(qsizetype start, qsizetype length) {
    const QByteArrayView bytes = Bytes();
    const qsizetype from = byteIndexOfUnit(bytes, std::max<qsizetype>(0, start));
    const qsizetype to = from + byteIndexOfUnit(bytes.sliced(from), std::max<qsizetype>(0, length));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), long(to));
}

QByteArrayView TZazevMemo::selectedBytes() const {
    const qsizetype start = SendScintilla(SCI_GETSELECTIONSTART);
    const qsizetype end = SendScintilla(SCI_GETSELECTIONEND);
    return Bytes().sliced(start, end - start);
}

void TZazevMemo::SelectLine(qsizetype line) {
    if (line < 0 || line >= Count()) return;
    const qsizetype start = lines().lineStart(line);
    SetSelection(unitOfBytePos(start), Line(line).size());
}

void TZazevMemo::SelectCurrentLine() {
    SelectLine(lines().lineAt(SendScintilla(SCI_GETSELECTIONSTART)));
}

void TZazevMemo::ScrollAtEnd() {
    SendScintilla(SCI_SETFIRSTVISIBLELINE, SendScintilla(SCI_GETLINECOUNT));
}

void TZazevMemo::SortLines() {
    const QString text = Text();
    const QStringView view(text);
    std::vector<QStringView> lines;
    qsizetype start = 0;
    while (start < view.size()) {
        const qsizetype br = view.indexOf(u"\r\n", start);
        const qsizetype end = br < 0 ? view.size() : br;
        lines.push_back(view.sliced(start, end - start));
        start = br < 0 ? view.size() : br + 2;
    }

    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(lines.begin(), lines.end(),
              [&collator](QStringView a, QStringView b) { return collator.compare(a, b) < 0; });

    QString sorted;
    sorted.reserve(text.size() + 2);
    for (QStringView line : lines) {
        sorted += line;
        sorted += u"\r\n";
    }
    SetText(sorted);
}

void TZazevMemo::CopyToClipboardAll() {
    selectAll();
    copy();
    SendScintilla(SCI_SETEMPTYSELECTION, 0L);
}

void TZazevMemo::SetMargins(int leftMargin, int rightMargin, int topBottomMargin) {
    setViewportMargins(leftMargin, topBottomMargin, rightMargin, topBottomMargin);
}

bool TZazevMemo::isReadOnly() const {
    return SendScintilla(SCI_GETREADONLY) != 0;
}

bool TZazevMemo::isUndoAvailable() const {
    return SendScintilla(SCI_CANUNDO) != 0;
}

bool TZazevMemo::isRedoAvailable() const {
    return SendScintilla(SCI_CANREDO) != 0;
}

void TZazevMemo::undo() {
    SendScintilla(SCI_UNDO);
}

void TZazevMemo::redo() {
    SendScintilla(SCI_REDO);
}

void TZazevMemo::selectAll() {
    SendScintilla(SCI_SELECTALL);
}

namespace {

// Text whose bytes other programs get exactly as the pad holds them: Qt would encode the text
// anew, turning each byte that is not UTF-8 into a replacement character.
class ExactTextMimeData : public QMimeData {
public:
    explicit ExactTextMimeData(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mimeType) const override { return isText(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (!isText(mimeType)) return {};
        if (type.id() == QMetaType::QString) return decodeTextExact(bytes_);
        return bytes_;
    }

private:
    static bool isText(const QString& mimeType) {
        return mimeType == u"text/plain" || mimeType == u"text/plain;charset=utf-8";
    }
    QByteArray bytes_;
};

// The exact bytes of the text a clipboard or drop offers: raw when the other program gave
// UTF-8, so that bytes that are not UTF-8 come through unchanged.
QByteArray exactTextOf(const QMimeData* source) {
    if (!source) return {};
    if (source->hasFormat(QStringLiteral("text/plain;charset=utf-8"))) {
        const QByteArray raw = source->data(QStringLiteral("text/plain;charset=utf-8"));
        if (!raw.isEmpty()) return raw;
    }
    return encodeTextExact(source->text());
}

}  // namespace

QMimeData* TZazevMemo::toMimeData(const QByteArray& text, bool rectangular) const {
    // Scintilla hands over the selection cut at its first NUL; the exact selection is taken
    // from the buffer instead.
    return new ExactTextMimeData(rectangular ? text : selectedBytes().toByteArray());
}

QByteArray TZazevMemo::fromMimeData(const QMimeData* source, bool& rectangular) const {
    rectangular = false;
    return exactTextOf(source);
}

void TZazevMemo::copy() {
    if (SendScintilla(SCI_GETSELECTIONEMPTY)) return;
    QGuiApplication::clipboard()->setMimeData(toMimeData({}, false));
}

void TZazevMemo::cut() {
    if (isReadOnly() || SendScintilla(SCI_GETSELECTIONEMPTY)) return;
    copy();
    SendScintilla(SCI_CLEAR);
}

void TZazevMemo::replaceSelectionExactly(QByteArrayView bytes) {
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_TARGETFROMSELECTION);
    const long start = SendScintilla(SCI_GETTARGETSTART);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.data());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, start + long(bytes.size()));
}

void TZazevMemo::pasteFrom(int mode) {
    if (isReadOnly()) return;
    const QByteArray bytes =
        exactTextOf(QGuiApplication::clipboard()->mimeData(QClipboard::Mode(mode)));
    if (bytes.isEmpty()) return;
    replaceSelectionExactly(bytes);
}

void TZazevMemo::paste() {
    pasteFrom(QClipboard::Clipboard);
}

void TZazevMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        const QPoint at = event->position().toPoint();
        const long pos =
            SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), long(at.y()));
        SendScintilla(SCI_SETEMPTYSELECTION, pos);
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QsciScintillaBase::mousePressEvent(event);
}

void TZazevMemo::dropEvent(QDropEvent* event) {
    // A drag inside the pad moves bytes Scintilla already holds; text from elsewhere goes in
    // exactly.
    if (event->source() == this || isReadOnly() || !event->mimeData()->hasText()) {
        QsciScintillaBase::dropEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const long pos =
        SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), long(at.y()));
    SendScintilla(SCI_SETEMPTYSELECTION, pos);
    replaceSelectionExactly(exactTextOf(event->mimeData()));
    event->acceptProposedAction();
}

void TZazevMemo::selectForOverwrite(int n, bool crossLineEnd) {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long limit =
        crossLineEnd ? SendScintilla(SCI_GETLENGTH) : SendScintilla(SCI_GETLINEENDPOSITION, line);
    long end = caret;
    for (int i = 0; i < n && end < limit; ++i) end = SendScintilla(SCI_POSITIONAFTER, end);
    if (end > caret) SendScintilla(SCI_SETSEL, static_cast<unsigned long>(caret), end);
}

void TZazevMemo::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_A && (mods & Qt::ControlModifier)) {
        selectAll();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        InsertOn = !InsertOn;
        event->accept();
        return;
    }
    const bool editable = !isReadOnly();
    if (event == QKeySequence::Copy ||
        (event->key() == Qt::Key_Insert && mods == Qt::ControlModifier)) {
        copy();
    } else if (event == QKeySequence::Cut ||
               (event->key() == Qt::Key_Delete && mods == Qt::ShiftModifier)) {
        cut();
    } else if (event == QKeySequence::Paste ||
               (event->key() == Qt::Key_Insert && mods == Qt::ShiftModifier)) {
        paste();
    } else if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo ||
               (event->key() == Qt::Key_Y && mods == Qt::ControlModifier)) {
        redo();
    } else if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               !isEditingKey(event->key())) {
        // Not the pad's: left to the window's shortcuts and menus rather than typed.
        event->ignore();
        return;
    } else {
        // Overwrite: the character after the caret becomes the selection that the key
        // replaces. A line break is not overwritten by typing, but Backspace removes it.
        if (!InsertOn && editable && givesCharacter(event) && SendScintilla(SCI_GETSELECTIONEMPTY))
            selectForOverwrite(1, event->key() == Qt::Key_Backspace);
        QsciScintillaBase::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TZazevMemo::inputMethodEvent(QInputMethodEvent* event) {
    // In overwrite mode a committed text replaces as many characters as it holds, as typing
    // does. The input method's own handling first takes its preview text out, which would
    // drop a selection made beforehand, so the characters are removed after the commit, in
    // the same undoable edit.
    const QString& commit = event->commitString();
    const bool overwrite =
        !InsertOn && !isReadOnly() && !commit.isEmpty() && SendScintilla(SCI_GETSELECTIONEMPTY);
    if (!overwrite) {
        QsciScintillaBase::inputMethodEvent(event);
        return;
    }
    const int characters =
        int(commit.size() - std::count_if(commit.begin(), commit.end(),
                                          [](QChar c) { return c.isLowSurrogate(); }));
    SendScintilla(SCI_BEGINUNDOACTION);
    QsciScintillaBase::inputMethodEvent(event);
    selectForOverwrite(characters, false);
    if (!SendScintilla(SCI_GETSELECTIONEMPTY)) SendScintilla(SCI_CLEAR);
    SendScintilla(SCI_ENDUNDOACTION);
}

TZazevMemo::CaretLine TZazevMemo::caretLine() const {
    const qsizetype caret = SendScintilla(SCI_GETCURRENTPOS);
    const qsizetype anchor = SendScintilla(SCI_GETANCHOR);
    const qsizetype line = lines().lineAt(caret);
    const QByteArrayView bytes = Bytes();
    const qsizetype start = lines().lineStart(line);
    const qsizetype end = std::max(start, lines().lineEnd(line, bytes.size()));
    const QByteArrayView text = bytes.sliced(start, end - start);
    auto offset = [&](qsizetype pos) {
        return int(utf16Length(text.first(std::clamp<qsizetype>(pos - start, 0, text.size()))));
    };
    return {decodeTextExact(text), offset(caret), offset(anchor)};
}

QVariant TZazevMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Scintilla answers with the whole paragraph, which can be the whole pad.
    switch (query) {
        case Qt::ImSurroundingText:
            return caretLine().text;
        case Qt::ImCursorPosition:
            return caretLine().caret;
        case Qt::ImAnchorPosition:
            return caretLine().anchor;
        case Qt::ImCurrentSelection:
            return decodeTextExact(selectedBytes());
        default:
            return QsciScintillaBase::inputMethodQuery(query);
    }
}

void TZazevMemo::contextMenuEvent(QContextMenuEvent* event) {
    // Built here rather than by Scintilla, whose menu asks the clipboard whether it holds text:
    // an owner that does not answer would freeze the window for seconds.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selected = !SendScintilla(SCI_GETSELECTIONEMPTY);
    auto add = [&](const QString& text, const QKeySequence& keys, bool enabled, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setShortcut(keys);
        action->setEnabled(enabled);
        return action;
    };
    add(tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), &TZazevMemo::undo);
    add(tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), &TZazevMemo::redo);
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, editable && selected, &TZazevMemo::cut);
    add(tr("&Copy"), QKeySequence::Copy, selected, &TZazevMemo::copy);
    add(tr("&Paste"), QKeySequence::Paste, editable && (!pasteAvailable_ || pasteAvailable_()),
        &TZazevMemo::paste);
    add(tr("Delete"), QKeySequence::Delete, editable && selected,
        [this] { SendScintilla(SCI_CLEAR); });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, Bytes().size() > 0, &TZazevMemo::selectAll);
    menu->popup(event->globalPos());
    event->accept();
}

}  // namespace zazirev
