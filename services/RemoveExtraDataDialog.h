#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QVBoxLayout;
class SqliteClass;

// Removes from the open bank what no longer hangs in the category tree:
// empty categories, groups whose category is gone, and the options and
// questions of groups that are gone. The home page runs it without showing
// it, once after a subject change. Deletes itself when closed.
class RemoveExtraDataDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RemoveExtraDataDialog(SqliteClass& store, QWidget* parent = nullptr);
    ~RemoveExtraDataDialog() override;

    // 0 when all four store steps succeeded; -1 at the first that failed
    // (`error` says why), the later ones skipped.
    int removeExtraData(QString* error = nullptr);

    int progress() const;

    // Runs the clean-up the way the home page does: a modal dialog that is
    // never shown, closed (and so deleted) afterwards.
    static int runHidden(SqliteClass& store);

private:
    SqliteClass& m_store;
    QVBoxLayout* verticalLayout;
    QProgressBar* progressBar;
    QLabel* label;
};
