#include "app/frmMain.h"

#include "app/Module1.h"
#include "app/ScriptRefDb.h"
#include "app/Undo.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include <functional>

// The scripting-reference tree with its usage and description panel, and the auto-completion
// list with its command help box.

namespace {

struct Category {
    const char *name;
    const char *key;
};

const Category kCategories[Module1::CategoryCount] = {
    {"Level Interaction", "LVL"},
    {"Spawn Related", "SPAWN"},
    {"Game Control", "GAMECTRL"},
    {"Accum Registers", "ACCUM"},
    {"Control Structures", "CTRL"},
    {"Entity Handling", "ENTITY"},
    {"Message System", "MSG"},
    {"Objective Handling", "OBJ"},
    {"Models and Texture Related", "MODELS"},
    {"Movement Related", "MOVEMENT"},
    {"Command Post Related", "CP"},
    {"Tank Related", "TANK"},
    {"Construction Related", "CONSTR"},
    {"Sound", "SOUND"},
};

const QString kNotFound = QStringLiteral("Script reference database 'scriptref.mdb' not found.");
const QString kBusy = QStringLiteral("Script reference database 'scriptref.mdb' is in use by another program.");
const QString kUnreadable =
    QStringLiteral("Script reference database 'scriptref.mdb' could not be read; the scripting reference is empty.");

// Design sizes, twips.
const int kList4Width = 1935;
const int kList4Height = 1425;
const int kPicture2Height = 285;
const int kPicture2Extra = 75;
const int kBelowCaret = 100;

const int KeyRole = Qt::UserRole;

// Forwards the events of the watched objects to one handler; true from the handler eats the event.
class EventRelay : public QObject
{
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;
    EventRelay(QObject *parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

// Waits for the next mouse release anywhere in the program (the help box hides itself on a
// press, so its own release never reaches it), shows the help box again and goes.
class ReleaseWatch : public QObject
{
public:
    static constexpr const char *Name = "Picture2ReleaseWatch";
    explicit ReleaseWatch(frmMain *form) : QObject(form), m_form(form)
    {
        setObjectName(QLatin1String(Name));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched)
        if (event->type() == QEvent::MouseButtonRelease && !m_done) {
            m_done = true;
            setObjectName(QString());
            qApp->removeEventFilter(this);
            deleteLater();
            m_form->Picture2_MouseUp();
        }
        return false;
    }

private:
    frmMain *m_form;
    bool m_done = false;
};

// The whole part of the decimal number that text begins with; 0 when it begins with none.
int leadingNumber(QStringView text)
{
    qint64 n = 0;
    for (const QChar ch : text) {
        if (!ch.isDigit() || ch.unicode() > 127)
            break;
        n = n * 10 + (ch.unicode() - '0');
        if (n > INT_MAX)
            return -1; // out of every range; callers check the bounds
    }
    return int(n);
}


// Whether the list holds exactly these entries, in this order (then it need not be filled again:
// choosing entry 0 afterwards leaves it as a new filling would).
bool listHolds(const QListWidget *list, const QStringList &entries)
{
    if (list->count() != entries.size())
        return false;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() != entries.at(i))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

void frmMain::connectReferenceControls()
{
    m_refDb = std::make_shared<ScriptRefDb>();
    m_helpDb = std::make_shared<ScriptRefDb>();

    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    List4->setSelectionMode(QAbstractItemView::SingleSelection);
    List4->resize(toPixels(kList4Width), toPixels(kList4Height));
    Picture2->resize(toPixels(kPicture2Extra), toPixels(kPicture2Height));
    Picture2->setContentsMargins(0, 0, 0, 0);
    QPalette tip = Picture2->palette();
    tip.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    Picture2->setPalette(tip);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { TreeView1_NodeClick(item); });
    connect(List4, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List4_Click();
    });

    auto *relay = new EventRelay(this, [this](QObject *watched, QEvent *event) -> bool {
        const QEvent::Type t = event->type();
        if (watched == TreeView1->viewport()) {
            if (t == QEvent::MouseButtonPress)
                TreeView1_MouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
            else if (t == QEvent::MouseButtonDblClick)
                TreeView1_DblClick();
            return false;
        }
        if (watched == List4 && t == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                int KeyCode = vk::Return;
                List4_KeyDown(KeyCode, RichTextBox::shiftFromQt(ke->modifiers()));
                return KeyCode == 0;
            }
            return false;
        }
        if (watched == List4->viewport() && t == QEvent::MouseButtonDblClick) {
            List4_DblClick();
            return true;
        }
        if (watched == Picture2 && t == QEvent::MouseButtonPress) {
            Picture2_MouseDown();
            return true;
        }
        return false;
    });
    m_referenceRelay = relay;
    TreeView1->viewport()->installEventFilter(relay);
    List4->installEventFilter(relay);
    List4->viewport()->installEventFilter(relay);
    Picture2->installEventFilter(relay);
}

void frmMain::disconnectReferenceControls()
{
    delete m_referenceRelay;
    m_referenceRelay = nullptr;
    delete findChild<QObject *>(QLatin1String(ReleaseWatch::Name), Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------------------------------------
// Reference tree

void frmMain::LoadScriptRef()
{
    Module1 &m = M();
    // 1. An empty tree and empty labels.
    TreeView1->clear();
    TreeView1Hit = false;
    setLabel3(QString());
    setLabel4(QString());
    // 2. The categories.
    for (int c = 0; c < Module1::CategoryCount; ++c) {
        m.CategoryName[c] = QString::fromLatin1(kCategories[c].name);
        m.CategoryKey[c] = QString::fromLatin1(kCategories[c].key);
        m.Ref[c] = ReferenceRows();
    }
    // The help box opens its own connection when it first needs it.
    m_helpDb->close();
    // 3. The file.
    const QString path = ResolveFile(apppath::file(ScriptRefDb::FileName));
    if (!FileExists(apppath::file(ScriptRefDb::FileName)) || path.isEmpty()) {
        m_refDb->close();
        UpdateError(kNotFound);
        return;
    }
    // 4-6. The connection (kept open) and the rows of each category in stored order.
    bool good = m_refDb->open(path, ScriptRefDb::Mode::ReadOnly);
    for (int c = 0; good && c < Module1::CategoryCount; ++c) {
        const QVector<ScriptRefRow> rows = m_refDb->rows(m.CategoryName[c], &good);
        ReferenceRows &ref = m.Ref[c];
        for (const ScriptRefRow &r : rows) {
            // A row without a command has nothing to show in the tree or to insert.
            if (r.cmd.trimmed().isEmpty())
                continue;
            ref.CMD << r.cmd;
            ref.DESCR1 << r.descr1;
            ref.DESCR2 << r.descr2;
        }
    }
    if (!good) {
        // A file that is not a readable reference, or one that another program holds locked: say
        // which, and show nothing of it.
        for (int c = 0; c < Module1::CategoryCount; ++c)
            m.Ref[c] = ReferenceRows();
        const bool busy = m_refDb->failure() == ScriptRefDb::Failure::Busy;
        m_refDb->close();
        UpdateError(busy ? kBusy : kUnreadable);
        return;
    }
    // 7-8. The roots in index order, each with its commands in stored order.
    QList<QTreeWidgetItem *> roots;
    for (int c = 0; c < Module1::CategoryCount; ++c) {
        auto *root = new QTreeWidgetItem(QStringList{m.CategoryName[c]});
        root->setData(0, KeyRole, m.CategoryKey[c]);
        const QStringList &cmds = m.Ref[c].CMD;
        for (int i = 0; i < cmds.size(); ++i) {
            auto *child = new QTreeWidgetItem(root, QStringList{cmds[i]});
            child->setData(0, KeyRole, QStringLiteral("Child_%1_%2").arg(c).arg(i));
        }
        roots << root;
    }
    TreeView1->addTopLevelItems(roots);
}

QString frmMain::NodeKey(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem *frmMain::TreeView1Node(const QString &key) const
{
    for (int r = 0; r < TreeView1->topLevelItemCount(); ++r) {
        QTreeWidgetItem *root = TreeView1->topLevelItem(r);
        if (NodeKey(root) == key)
            return root;
        for (int i = 0; i < root->childCount(); ++i)
            if (NodeKey(root->child(i)) == key)
                return root->child(i);
    }
    return nullptr;
}

void frmMain::TreeView1_MouseDown(const QPoint &pos)
{
    TreeView1Hit = TreeView1->itemAt(pos) != nullptr;
}

void frmMain::TreeView1_NodeClick(QTreeWidgetItem *Node)
{
    // A category is a root node, whether or not it holds commands.
    if (!Node || !Node->parent()) {
        setLabel3(QString());
        setLabel4(QString());
        return;
    }
    const QString key = NodeKey(Node);
    const int first = key.indexOf(QLatin1Char('_'));
    const int second = first < 0 ? -1 : key.indexOf(QLatin1Char('_'), first + 1);
    int c = 0, i = 0;
    if (first >= 0)
        c = leadingNumber(QStringView(key).mid(first + 1, second < 0 ? -1 : second - first - 1));
    if (second >= 0)
        i = leadingNumber(QStringView(key).mid(second + 1));
    const Module1 &m = M();
    if (c < 0 || c >= Module1::CategoryCount || i < 0 || i >= m.Ref[c].CMD.size()) {
        setLabel3(QString());
        setLabel4(QString());
        return;
    }
    setLabel3(m.Ref[c].DESCR1.value(i));
    setLabel4(m.Ref[c].DESCR2.value(i));
}

void frmMain::TreeView1_DblClick()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!TreeView1Hit || !node || !node->parent())
        return;
    const int p = LastSelStart;
    const QString command = node->text(0);
    {
        // The command is inserted as it stands: completing it would add the rest of another word.
        AutoCompleteOff noCompletion(this);
        VEXA_RTBSyntax1->setSelText(command);
    }
    VEXA_RTBSyntax1->setSelStart(p);
    VEXA_RTBSyntax1->setSelLength(command.size());
    VEXA_RTBSyntax1->setFocus();
}

void frmMain::setLabel3(const QString &caption)
{
    Label3->setText(caption);
    Label3_Change();
}

void frmMain::setLabel4(const QString &caption)
{
    Label4->setText(caption);
    Label4_Change();
}

void frmMain::Label3_Change()
{
    Label3->setToolTip(Label3->text());
}

void frmMain::Label4_Change()
{
    Label4->setToolTip(Label4->text());
}

// ---------------------------------------------------------------------------------------------
// Auto-completion

QString frmMain::TypedWordBefore(int pos) const
{
    if (pos <= 0)
        return QString();
    // Read backwards in small pieces (a key must not put the whole text together); a line break
    // ends every word, so the search stays in the caret's line.
    pos = qMin(pos, VEXA_RTBSyntax1->TextLength());
    const auto ends = [](QChar ch) {
        return ch == QLatin1Char('\t') || ch == QLatin1Char(' ') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r');
    };
    QString word;
    int from = pos;
    while (from > 0) {
        const int start = qMax(0, from - 64);
        const QString piece = VEXA_RTBSyntax1->TextMid(start, from - start);
        int i = int(piece.size());
        while (i > 0 && !ends(piece.at(i - 1)))
            --i;
        word.prepend(QStringView(piece).mid(i));
        if (i > 0)
            break;
        from = start;
    }
    return word;
}

void frmMain::subAutoComplete()
{
    if (m_inCompletionEdit)
        return; // the completion's own insertion
    const Module1 &m = M();
    if (!Loaded || !m.AutoComplete)
        return;
    if (SuppressAutoComplete) {
        // Text the program inserted: whatever the list offered no longer applies.
        List4->hide();
        Picture2->hide();
        return;
    }
    if (SkipAutoComplete) {
        SkipAutoComplete = false;
        return;
    }
    const QString w = TypedWordBefore(VEXA_RTBSyntax1->SelStart());
    if (w.isEmpty()) {
        VEXA_RTBSyntax1->setSelText(QString());
        List4->hide();
        Picture2->hide();
        return;
    }
    // The caret and selection moves of the completion's own edit keep the list.
    const QScopedValueRollback<bool> completing(m_completing, true);
    // One refresh of the list looks each command up once.
    const bool outermost = !m_usageCache;
    QHash<QString, QString> usages;
    const QScopedValueRollback<QHash<QString, QString> *> cache(m_usageCache, outermost ? &usages : m_usageCache);
    // The words that begin with w; the first of them, f, is completed: its rest r is inserted,
    // selected, and the list offers what begins with f.
    m_completionIndex.use(m.CompletionWords);
    const QList<int> matches = m_completionIndex.matching(w);
    if (matches.isEmpty()) {
        // A list that offers nothing is not shown: it would only swallow Up and Down.
        List4->clear();
        List4->hide();
        Picture2->hide();
        return;
    }
    const QString f = m.CompletionWords.at(matches.first());
    const QString r = f.mid(w.size());
    VEXA_RTBSyntax *e = VEXA_RTBSyntax1;
    const int s = e->SelStart();
    if (!r.isEmpty() || e->SelLength() > 0) {
        {
            // One edit; its change is recorded as every change is, but the completion does not
            // run again on its own insertion: what that would offer is offered below.
            const CompletionEdit once(this);
            e->setSelText(r);
        }
        // Each further word that begins with w writes the same rest over the selected rest once
        // more, a change of its own that leaves the text as it was: each leaves its undo record.
        if (!r.isEmpty() && Loaded && m.UndoRecording)
            for (int i = 1; i < matches.size(); ++i)
                RecordUnchangedStep(e, s);
    }
    const QStringList offered = m_completionIndex.entries(r.isEmpty() ? matches : m_completionIndex.matching(f));
    if (!listHolds(List4, offered)) {
        List4->clear();
        List4->addItems(offered);
    }
    ShowAutoCompleteList(); // under the end of the completed word
    e->setSelStart(s);
    e->setSelLength(int(r.size()));
    e->setFocus();
    ShowCmdHelp();
}

QPoint frmMain::completionPlace() const
{
    const qint32 packed = VEXA_RTBSyntax1->GetPosFromChar(VEXA_RTBSyntax1->SelStart()).value<qint32>();
    const QPoint inView(VEXA_RTBSyntax::LoWord(packed), VEXA_RTBSyntax::HiWord(packed));
    const QPoint caret = VEXA_RTBSyntax1->mapTo(List4->parentWidget(), VEXA_RTBSyntax1->ViewOrigin() + inView);
    const int lineHeight = QFontMetrics(font()).height();
    return QPoint(caret.x(), caret.y() + lineHeight + toPixels(kBelowCaret));
}

void frmMain::ShowAutoCompleteList()
{
    const QPoint place = completionPlace();
    List4->setCurrentRow(0);
    List4->move(place);
    List4->show();
    List4->raise();
    List4->setFocus();
}

void frmMain::ShowCmdHelp()
{
    // Directly under the list, wherever the list was last placed.
    Picture2->move(List4->x(), List4->y() + List4->height());
    Picture2->show();
    Picture2->raise();
    ShowCmdDescription();
}

void frmMain::ShowCmdDescription()
{
    QString usage;
    const QListWidgetItem *current = List4->currentItem();
    const QString command = current ? current->text() : QString();
    if (!command.isEmpty()) {
        const auto known = m_usageCache ? m_usageCache->constFind(command) : QHash<QString, QString>::const_iterator();
        if (m_usageCache && known != m_usageCache->constEnd()) {
            usage = *known;
        } else {
            // Looked up afresh at every refresh, so that changes made by the reference editor show
            // at once. Any failure (a busy database too) reads as an empty usage line.
            if (!m_helpDb->isOpen()) {
                const QString path = ResolveFile(apppath::file(ScriptRefDb::FileName));
                if (!path.isEmpty())
                    m_helpDb->open(path, ScriptRefDb::Mode::ReadOnly);
            }
            if (m_helpDb->isOpen())
                usage = m_helpDb->usageLine(command);
            if (m_usageCache)
                m_usageCache->insert(command, usage);
        }
    }
    Picture2->setText(usage);
    Picture2->resize(QFontMetrics(font()).horizontalAdvance(usage) + toPixels(kPicture2Extra),
                     toPixels(kPicture2Height));
    Picture2->update();
}

void frmMain::List4_Click()
{
    ShowCmdDescription();
}

void frmMain::List4_DblClick()
{
    VEXA_RTBSyntax1->setFocus();
    int KeyCode = vk::Return;
    int Shift = 0;
    VEXA_RTBSyntax1_KeyDown(KeyCode, Shift);
}

void frmMain::List4_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode != vk::Return)
        return;
    KeyCode = 0;
    VEXA_RTBSyntax1->setFocus();
    int key = vk::Return;
    int shift = 0;
    VEXA_RTBSyntax1_KeyDown(key, shift);
}

void frmMain::Picture2_MouseDown()
{
    Picture2->hide();
    // A hidden widget gets no release: watch for it program-wide until it comes.
    if (findChild<QObject *>(QLatin1String(ReleaseWatch::Name), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new ReleaseWatch(this));
}

void frmMain::Picture2_MouseUp()
{
    Picture2->show();
    Picture2->raise();
}
