#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class MainQuestion;
class QTimer;
class SqliteClass;

// The question cells of the practice page, made in its question area. A
// cell the page no longer shows is hidden and kept there, and the next
// question of its type is filled into it instead of a new cell: a page
// turn then pays neither for building the forms nor for styling them.
// Cells never leave the area they were made in, and work on the bank the
// pool is handed.
class PracticeCellPool : public QObject
{
    Q_OBJECT
public:
    PracticeCellPool(SqliteClass& store, QWidget* area, QObject* parent = nullptr);

    void setSkinColor(const QString& colour);

    // A hidden cell showing the group's first question numbered `number`,
    // as the page's own cell would; nullptr for a type without a cell.
    QWidget* take(MainQuestion* group, int number, bool showAnswerAtOnce);
    // Hands its answer in, hides the cell and keeps it for a later question
    // of its type (a cell whose note editor is open is dropped: the editor
    // saves to its cell).
    void giveBack(QWidget* cell);
    // The switch "显示答案" on a cell about to be shown.
    static void setShowAnswerAtOnce(QWidget* cell, bool on);
    // A cell on show takes a new skin colour at once.
    static void setCellSkinColor(QWidget* cell, const QString& colour);

    int keptCount() const;
    // The cell that sent the last error report, while it lives.
    QWidget* reporter() const { return m_reporter; }

signals:
    void sendState(int index, int status, QString answer);
    // An answer handed in; other cells than the choice cell judge every
    // answer at once.
    void sendHandedIn(int index, int status);
    void sendChangeError(int source, int questionId, QString questionText);

private:
    QWidget* make(int kind);
    void dropOne();

    SqliteClass& m_store;
    QWidget* m_area;
    QString m_skinColor;
    QHash<int, QList<QWidget*>> m_kept;   // by cell kind
    QList<QPointer<QWidget>> m_dropped;
    QPointer<QWidget> m_reporter;
    QTimer* m_dropTimer;
};
