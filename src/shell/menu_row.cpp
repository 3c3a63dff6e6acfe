/*
 * Turns a flat table of rows into nested menus in two passes. The first gathers the names used as
 * parents; the second makes such a row a menu and any other a disabled action, matching names
 * without regard to case.
 */
#include "shell/menu_row.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>

void Build_Menus(QMenuBar *bar, std::span<const Menu_Row> rows, QHash<QString, QAction *> *items)
{
    QSet<QString> parents;
    for (const Menu_Row &r : rows)
        parents.insert(QString::fromLatin1(r.parent).toLower());
    QHash<QString, QMenu *> menus;
    for (const Menu_Row &r : rows) {
        const QString name = QString::fromLatin1(r.name);
        const QString caption = QString::fromLatin1(r.caption);
        const QString parent = QString::fromLatin1(r.parent).toLower();
        QAction *action = nullptr;
        if (parents.contains(name.toLower())) {
            // A parent's row must stand before its children's: value() gives null for a menu not
            // made yet.
            QMenu *menu =
                parent.isEmpty() ? bar->addMenu(caption) : menus.value(parent)->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name.toLower(), menu);
            action = menu->menuAction();
        } else {
            action = menus.value(parent)->addAction(caption);
            action->setEnabled(false);
        }
        action->setObjectName(name);
        items->insert(name.toLower(), action);
    }
}
