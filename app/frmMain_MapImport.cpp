#include "app/frmMain.h"

#include "app/MapImport.h"
#include "app/Module1.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

// The map-entity import: the entity names of the script's map in the map-import tree.

namespace {

const int KeyRole = Qt::UserRole;

// Forwards the mouse presses and double clicks of the map-import tree to the window.
class MapTreeRelay : public QObject
{
public:
    explicit MapTreeRelay(frmMain *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched)
        if (event->type() == QEvent::MouseButtonPress)
            m_form->TreeView2_MouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
        // A double click is the left button's; the other buttons' insert nothing.
        else if (event->type() == QEvent::MouseButtonDblClick
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_form->TreeView2_DblClick();
        return false;
    }

private:
    frmMain *m_form;
};

} // namespace

void frmMain::connectMapImportControls()
{
    m_mapTreeRelay = new MapTreeRelay(this);
    TreeView2->viewport()->installEventFilter(m_mapTreeRelay);
}

void frmMain::disconnectMapImportControls()
{
    delete m_mapTreeRelay;
    m_mapTreeRelay = nullptr;
}

void frmMain::ImportMapNames()
{
    // An empty maps folder is the root, never the current folder: no other map may be read.
    const QString folder = M().WolfDir.isEmpty() ? QDir::rootPath() : M().WolfDir;
    const QString path = QDir(folder).filePath(MapName);
    const QString existing = ResolveFile(path);
    if (existing.isEmpty()) {
        UpdateError(QStringLiteral("Map file '") + MapName
                    + QStringLiteral("' not found. Could not import entity scriptnames/targetnames."));
        TreeView2->clear();
        TreeView2Hit = false;
        return;
    }

    QFile file(existing);
    mapimport::Result result;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        const QByteArray bytes = file.readAll();
        read = file.error() == QFileDevice::NoError;
        file.close();
        if (read)
            result = mapimport::parse(bytes);
    }
    if (!read || !result.ok) {
        // No names of the map before may stand under this script.
        List1->clear();
        List2->clear();
        TreeView2->clear();
        TreeView2Hit = false;
        UpdateError(QStringLiteral("Unknown error involving the script or map file."));
        return;
    }

    List1->clear();
    List1->addItems(mapimport::list1Items(result));
    List2->clear();
    List2->addItems(mapimport::list2Items(result));

    TreeView2->clear();
    TreeView2Hit = false;
    const QVector<mapimport::TreeRoot> roots = mapimport::treeRoots(result);
    QList<QTreeWidgetItem *> items;
    items.reserve(roots.size());
    for (const mapimport::TreeRoot &root : roots) {
        auto *node = new QTreeWidgetItem(QStringList{root.className});
        node->setData(0, KeyRole, root.className);
        QList<QTreeWidgetItem *> children;
        children.reserve(root.children.size());
        for (const QString &child : root.children)
            children.append(new QTreeWidgetItem(QStringList{child}));
        node->addChildren(children);
        items.append(node);
    }
    TreeView2->addTopLevelItems(items);
}

void frmMain::TreeView2_MouseDown(const QPoint &pos)
{
    TreeView2Hit = TreeView2->itemAt(pos) != nullptr;
}

void frmMain::TreeView2_DblClick()
{
    QTreeWidgetItem *node = TreeView2->currentItem();
    if (!TreeView2Hit || !node || node->childCount() > 0)
        return;
    const QString text = node->text(0);
    const int dash = text.indexOf(QLatin1String(" - "));
    // A class node that received no children holds no value to insert.
    if (dash < 0)
        return;
    const int p = LastSelStart;
    const QString value = text.mid(dash + 3);
    {
        // The name is inserted as it stands: completing it would add the rest of another word.
        AutoCompleteOff noCompletion(this);
        VEXA_RTBSyntax1->setSelText(value);
    }
    VEXA_RTBSyntax1->setSelStart(p);
    VEXA_RTBSyntax1->setSelLength(value.size());
    VEXA_RTBSyntax1->setFocus();
}
