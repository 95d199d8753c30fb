/*
 * Opens a sample question bank for exam page tests and records the exam rooms those pages ask for,
 * instead of showing real ones. A test opens the bank either in a store owned here or in the
 * shared program store, and store() then leads the other helpers to whichever was chosen. After
 * recordExamRooms(), the callbacks given to ExamRoomOpener append to and fill in the opened()
 * list. closeBank() ends the cycle by releasing the store, the callbacks and the records.
 */
#include "ExamPagesFixture.h"

#include "BankFixture.h"
#include "ConfigFile.h"
#include "ExamInstaller.h"
#include "ExamRoomOpener.h"
#include "PaperPart.h"
#include "PracticeInstaller.h"
#include "ReviewInstaller.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>

namespace ExamPagesFixture {

namespace {

std::unique_ptr<SqliteClass>& ownStore()
{
    static std::unique_ptr<SqliteClass> kept;
    return kept;
}

// Non-owning: points into ownStore() or at the shared store, and null makes store() fall back to
// the shared one.
SqliteClass* openStore = nullptr;

class StandInRoom : public QWidget
{
public:
    // Qt deletes the widget once a close is accepted, so a room must be created with new.
    StandInRoom() { setAttribute(Qt::WA_DeleteOnClose); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        store().setTalkExamOpen(false);
        QWidget::closeEvent(event);
    }
};

std::unique_ptr<TempProgramFolder> sampleFolder(const QString& extraConfig)
{
    std::unique_ptr<TempProgramFolder> folder(new TempProgramFolder(TempProgramFolder::defaultConfig() + extraConfig));
    if (!SampleBank::installInto(folder->path()))
        return nullptr;
    return folder;
}

} // namespace

std::unique_ptr<TempProgramFolder> openSampleBank(const QString& extraConfig)
{
    std::unique_ptr<TempProgramFolder> folder = sampleFolder(extraConfig);
    if (!folder)
        return nullptr;
    QString error;
    ownStore() = BankFixture::openStore(folder->filePath(QStringLiteral("data")), &error);
    if (!ownStore()) {
        qWarning() << error;
        return nullptr;
    }
    openStore = ownStore().get();
    return folder;
}

std::unique_ptr<TempProgramFolder> openSampleBankInProgramStore(const QString& extraConfig)
{
    std::unique_ptr<TempProgramFolder> folder = sampleFolder(extraConfig);
    if (!folder)
        return nullptr;
    SqliteClass* program = TestStore::shared();
    // Here 2 from openDB and 0 from loadQueTypes count as success; the types are loaded only after
    // the database has opened.
    if (program->openDB(folder->filePath(QStringLiteral("data/MedicalDB.db")),
                        ConfigFile::value(QStringLiteral("Data/DBKey")), 1)
            != 2
        || program->loadQueTypes() != 0)
        return nullptr;
    program->setTalkExamOpen(false);
    openStore = program;
    return folder;
}

SqliteClass& store()
{
    return openStore ? *openStore : *TestStore::shared();
}

void closeBank()
{
    store().setTalkExamOpen(false);
    // Only a store owned here is destroyed; the shared one is merely closed, since it outlives the
    // bank.
    if (openStore && openStore == ownStore().get())
        ownStore().reset();
    else if (openStore)
        openStore->closeDB();
    openStore = nullptr;
    ExamRoomOpener::setWindow(ExamRoomOpener::Window());
    opened().clear();
}

QList<Opened>& opened()
{
    static QList<Opened> list;
    return list;
}

void installStudyPages()
{
    // The installers receive the shared store, not store(), so a bank opened with openSampleBank()
    // is not the one they are given.
    PracticeInstaller::install(*TestStore::shared());
    ReviewInstaller::install(*TestStore::shared());
    ExamInstaller::install(*TestStore::shared());
}

void recordExamRooms()
{
    opened().clear();
    ExamRoomOpener::Window window;
    window.create = [] {
        QWidget* room = new StandInRoom;
        Opened record;
        record.window = room;
        opened() << record;
        return room;
    };
    // This and the start callbacks edit the newest record, so create must have run first; last()
    // on an empty list is invalid.
    window.setSkinColor = [](QWidget*, const QString& colour) { opened().last().colour = colour; };
    window.startTalkExam = [](QWidget*, int kind) {
        opened().last().entry = QStringLiteral("talk");
        opened().last().kind = kind;
    };
    window.startMockExam = [](QWidget*, const QList<PaperPart*>& rows) {
        opened().last().entry = QStringLiteral("mock");
        for (const PaperPart* row : rows)
            opened().last().rows << qMakePair(row->queTypeId, row->count);
    };
    window.startPredictedPaper = [](QWidget*, int cateId, int mode) {
        opened().last().entry = QStringLiteral("predicted");
        // For predicted papers, kind holds the category id: cateId 7 and mode 1 are recorded as
        // kind 7, mode 1.
        opened().last().kind = cateId;
        opened().last().mode = mode;
    };
    ExamRoomOpener::setWindow(window);
}

// Returns the first column of the first row; a failed statement and an empty result both give a
// null string.
QString query(const QString& sql)
{
    StoreStatement st(store(), sql);
    if (!st.exec() || !st.next())
        return QString();
    return st.text(0);
}

void setEditionCode(const QString& code)
{
    store().setSysConfig(QStringLiteral("sysTypeGoods"), code);
}

QString messageOf(QWidget* box)
{
    if (!box)
        return QString();
    auto* label = box->findChild<QLabel*>(QStringLiteral("label_message"));
    return label ? label->text() : QString();
}

} // namespace ExamPagesFixture
