#pragma once

#include "SubjectCatalogue.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

namespace Ui {
class SelectSubjectsDialog;
}
class ChoiceDialog;
class QFile;
class QThread;
class QTreeWidgetItem;
class SelectSubjectCell;
class SqliteClass;
class StreamedFile;

// The subject chooser. Catalogue mode (0) lists the maker's subjects as a
// tree (category, sub-category, subject rows) with a search tab; a row
// switches to an installed subject, downloads a missing one or deletes it.
// Direct mode (1) is a compact progress window that downloads one package
// straight into "data". The subject to work on is handed over with
// sendCurrentDBPath; whoever accepts it writes Config.ini Data/DBPath.
class SelectSubjectsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectSubjectsDialog(SqliteClass& store, QWidget* parent = nullptr);
    ~SelectSubjectsDialog() override;

    void setSkinColor(const QString& colour);
    void startSelectSubjects(const QString& link, int mode);

    // Milliseconds without a byte before a download fails (30 s by default).
    void setStallMs(int ms) { m_stallMs = ms; }

    void setTitleText(const QString& text);
    QString titleText() const;
    bool isDownloading() const { return m_downloading; }
    // The subject rows made so far: all of a small catalogue, and of a large
    // one those that have been in sight.
    const QList<SelectSubjectCell*>& subjectCells() const { return m_subjectCells; }
    // The subjects of the catalogue shown (kept up to kMaxRows rows).
    int subjectCount() const { return m_subjects.size(); }
    bool isReadingCatalogue() const { return m_parser != nullptr; }

    // What the chooser reads of a catalogue: its bytes, and the rows it
    // lists; the rows of a catalogue up to kCellsAtOnce subjects are made at
    // once, the others as they come into sight; a search lists at most
    // kMaxFound subjects.
    static constexpr qint64 kMaxCatalogueBytes = qint64(16) * 1024 * 1024;
    static constexpr int kMaxRows = 20000;
    static constexpr int kCellsAtOnce = 200;
    static constexpr int kMaxFound = 200;
    const QList<SelectSubjectCell*>& searchCells() const { return m_searchCells; }

    // Empties the download folder at start; entries whose path holds ".txt"
    // stay. 0, or -1 at the first entry that cannot be removed.
    int removeDownloadFiles(const QString& folder);

    // Downloads the subject of `folder` again from the catalogue, once it
    // is there; the bank in the folder is kept aside under a time-stamped
    // name. A subject the catalogue does not list is said in the title.
    void downloadAgain(const QString& folder);

signals:
    void sendCurrentDBPath(QString folder);

public slots:
    void downloadFile(const QString& link, int mode);

private slots:
    void httpJsonFinished();
    void httpFinished();
    void httpReadyRead();
    void updateDataReadProgress(qint64 received, qint64 total);
    void on_treeWidget_clicked(const QModelIndex& index);
    void on_pushButton_searchsubject_clicked();
    void receiveLocalSubject(bool installed, QString text);
    void receiveDeleteSubject(QString folder);
    void on_pushButton_exit_clicked();
    void receiveChoiceDialogExitOk();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The download mode of a subject package (the others fetch lists).
    static constexpr int kPackageMode = 3;
    void startJsonRequest(const QUrl& url);
    // Parsed on a thread of its own; the tree is filled when it is done.
    void parseSubjectJson(const QByteArray& body);
    void showCatalogue(bool parsed, const QString& error, const QList<SubjectCatalogue::Category>& categories,
                       int dropped);
    // Gives the subject rows in sight (all of a small catalogue) their cells.
    void makeCellsInSight();
    SelectSubjectCell* cellFor(QTreeWidgetItem* item);
    void clearSubjectTree();
    void startRequest(const QUrl& url);
    SelectSubjectCell* makeCell();
    // Ends a download that did not install: the partial file goes, nothing
    // is handed over, the user sees why and the row offers its button again.
    void downloadFailed(const QString& message);
    void finishDownload();
    // Rows of `folder` in the tree and the search show the state on disk.
    void refreshRows(const QString& folder);
    // Only the current subject row's buttons are Tab stops, right after the
    // list, so that Shift+Tab retraces Tab.
    void updateRowTabStops();
    // The row of `cell` in the tree (or the search results) is named as
    // the cell reads; a row in focus is heard again.
    void nameRow(SelectSubjectCell* cell);
    // `text` heard on the row of `cell`, else where the focus is. A row
    // the focus is not on yet tells it once the focus has come to it.
    void tellOnRow(SelectSubjectCell* cell, const QString& text);
    // The list has taken the focus: its row takes it, then tells what it
    // was left to tell.
    void focusCurrentRow();
    // Why a package of `link` cannot be downloaded and installed, seen
    // before anything is asked: a link it cannot use, a disk with no room.
    QString foreseenFailure(const QString& link) const;
    // A package that finds no room on the disk, before or while it comes.
    static QString noRoomText();
    // The row's 学习, or its 下载 and then the switch.
    void openOrDownload(SelectSubjectCell* cell, bool installed, const QString& text);
    // The subject of `folder`, on disk, is to be opened: asked of the exam
    // rooms, then handed over with `news` to tell in the window that opens
    // it; while a room stays, or another step has the turn, the chooser
    // says why on the row of `cell`.
    void switchTo(SelectSubjectCell* cell, const QString& folder, const QString& news);
    QTreeWidgetItem* itemOf(const SelectSubjectCell* cell) const;

    SqliteClass& m_store;
    Ui::SelectSubjectsDialog* ui;
    QString m_skinColor;
    QUrl m_url;
    QString m_link;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QFile* m_file = nullptr;
    // Writes m_file, keeping its first failure.
    std::unique_ptr<StreamedFile> m_package;
    int m_downloadMode = 0;
    QString m_downloadDir;
    bool m_downloading = false;
    QString m_fileName;
    QList<SubjectCatalogue::Subject> m_subjects;
    QList<SelectSubjectCell*> m_subjectCells;
    // The tree's row of each subject cell.
    QHash<const SelectSubjectCell*, QTreeWidgetItem*> m_rowItems;
    QThread* m_parser = nullptr;
    int m_rowHeight = 0;
    QList<SelectSubjectCell*> m_searchCells;
    QPointer<ChoiceDialog> m_exitDialog;
    int m_startMode = 0;
    QPointer<SelectSubjectCell> m_requestingCell;
    // The row whose step waits for an exam room's answer.
    QPointer<SelectSubjectCell> m_askingRow;
    // The row whose text waits for the focus to be heard.
    QPointer<SelectSubjectCell> m_untoldRow;
    QString m_errorText;
    int m_stallMs = 30000;
    // The folder to download again when the catalogue comes.
    QString m_againFolder;
};
