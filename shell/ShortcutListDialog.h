#pragma once

#include <QDialog>
#include <QStringList>

class QTableWidget;

// The "快捷键" window: the keys of the page in view, then those that work
// everywhere, as a two-column table. Deleted when closed; Esc closes it.
class ShortcutListDialog : public QDialog
{
    Q_OBJECT
public:
    // `lines` as KeyHelp gives them ("key\tmeaning").
    explicit ShortcutListDialog(const QStringList& pageKeys, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table;
};
