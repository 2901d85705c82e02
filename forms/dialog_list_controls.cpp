// SPDX-License-Identifier: Apache-2.0
// The list controls (dialog_controls.h): the drop-down list ComboBox and the
// list box ListBox. Both read their entries the same way, through the
// accessors below, so that an index outside the list reads as empty alike.

#include "forms/dialog_controls.h"

#include "forms/dialog_internal.h"

#include <QComboBox>
#include <QIcon>
#include <QStyle>
#include <QListWidget>

namespace zpchj::forms {

namespace {

// Where an entry keeps its tip as typed (the tool tip role holds it made
// plain for QToolTip) and its mark.
constexpr int kPlainTipRole = Qt::UserRole + 1;
constexpr int kMarkedRole = Qt::UserRole + 2;

QString entryText(const QComboBox *c, int index)
{
    return c->itemText(index);
}
QString entryText(const QListWidget *l, int index)
{
    return l->item(index)->text();
}

// The entry at index, empty outside the list.
template <class Widget> QString entryAt(const Widget *w, int index)
{
    return index >= 0 && index < w->count() ? entryText(w, index) : QString();
}

// Every entry, in list order.
template <class Widget> QStringList entries(const Widget *w)
{
    QStringList all;
    for (int i = 0; i < w->count(); ++i)
        all << entryText(w, i);
    return all;
}

}  // namespace

// ------------------------------------------------------------ ComboBox

void ComboBox::addItem(const QString &item)
{
    widgetOf<QComboBox>(this)->addItem(shownText(item));
}

void ComboBox::clear()
{
    widgetOf<QComboBox>(this)->clear();
}

int ComboBox::listCount() const
{
    return widgetOf<QComboBox>(this)->count();
}

QString ComboBox::list(int index) const
{
    return entryAt(widgetOf<QComboBox>(this), index);
}

QStringList ComboBox::items() const
{
    return entries(widgetOf<QComboBox>(this));
}

int ComboBox::listIndex() const
{
    return widgetOf<QComboBox>(this)->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    auto *c = widgetOf<QComboBox>(this);
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

QString ComboBox::text() const
{
    return list(listIndex());
}

void ComboBox::setText(const QString &text)
{
    // The text as the entries were added; nothing selected when none has it.
    auto *c = widgetOf<QComboBox>(this);
    c->setCurrentIndex(int(entries(c).indexOf(shownText(text))));
}

void ComboBox::setItemToolTip(int index, const QString &tip)
{
    auto *c = widgetOf<QComboBox>(this);
    if (index < 0 || index >= c->count())
        return;
    c->setItemData(index, plainToolTip(tip), Qt::ToolTipRole);
    c->setItemData(index, tip, kPlainTipRole);
}

QString ComboBox::itemToolTip(int index) const
{
    const auto *c = widgetOf<QComboBox>(this);
    if (index < 0 || index >= c->count())
        return {};
    return c->itemData(index, kPlainTipRole).toString();
}

void ComboBox::setItemMarked(int index, bool marked)
{
    auto *c = widgetOf<QComboBox>(this);
    if (index < 0 || index >= c->count())
        return;
    c->setItemIcon(index, marked ? c->style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    c->setItemData(index, marked, kMarkedRole);
}

bool ComboBox::itemMarked(int index) const
{
    const auto *c = widgetOf<QComboBox>(this);
    return index >= 0 && index < c->count() && c->itemData(index, kMarkedRole).toBool();
}

// ------------------------------------------------------------ ListBox

void ListBox::addItem(const QString &item)
{
    widgetOf<QListWidget>(this)->addItem(shownText(item));
}

void ListBox::clear()
{
    widgetOf<QListWidget>(this)->clear();
}

int ListBox::listCount() const
{
    return widgetOf<QListWidget>(this)->count();
}

QString ListBox::list(int index) const
{
    return entryAt(widgetOf<QListWidget>(this), index);
}

QStringList ListBox::items() const
{
    return entries(widgetOf<QListWidget>(this));
}

int ListBox::listIndex() const
{
    const auto *l = widgetOf<QListWidget>(this);
    const int row = l->currentRow();
    return row >= 0 && l->item(row)->isSelected() ? row : -1;
}

void ListBox::setListIndex(int index)
{
    auto *l = widgetOf<QListWidget>(this);
    if (index >= 0 && index < l->count()) {
        l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        l->clearSelection();
        l->setCurrentRow(-1);
    }
}

QString ListBox::text() const
{
    return list(listIndex());
}

}  // namespace zpchj::forms
