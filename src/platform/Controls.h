#pragma once
// Named controls for the program's windows, built the same way everywhere.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace ql::controls {

// A push button that never becomes the default by itself. A hint "tip|status"
// gives the tool tip and the status-bar hint; a hint without '|' gives both.
inline QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        b->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        b->setStatusTip(hint.section(QLatin1Char('|'), -1));
    }
    b->setAutoDefault(false);
    return b;
}

inline QCheckBox* check(QWidget* parent, const char* name, const QString& text, bool checked = false)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

inline QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& hint = {})
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    if (!hint.isEmpty())
        c->setToolTip(hint);
    return c;
}

// A one-line edit holding at most `maxLength` characters; a hidden one shows
// dots in place of what is typed (passwords).
inline QLineEdit* edit(QWidget* parent, const char* name, int maxLength, bool hidden = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    if (hidden)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// The selected item of a box, 0 when none is selected.
inline int indexOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentIndex(); }

// Selects an item; an index the box does not have (a damaged account record)
// selects the first.
inline void setIndex(QComboBox* box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

// The width of a status-bar panel: as designed, or as much as the widest of the
// texts it shows needs in the panel's font.
inline int panelWidth(const QLabel* panel, int designed, const QStringList& widest)
{
    int width = designed;
    for (const QString& text : widest)
        width = std::max(width, panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth() + 10);
    return width;
}

} // namespace ql::controls
