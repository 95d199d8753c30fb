#include "ExamPagesFixture.h"

#include "ConfigFile.h"
#include "ExamRoomOpener.h"
#include "PaperPart.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "TempProgramFolder.h"

#include <QCloseEvent>
#include <QLabel>

namespace ExamPagesFixture {

namespace {

class StandInRoom : public QWidget
{
public:
    StandInRoom() { setAttribute(Qt::WA_DeleteOnClose); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        SqliteClass::getInstance()->setTalkExamOpen(false);
        QWidget::closeEvent(event);
    }
};

} // namespace

std::unique_ptr<TempProgramFolder> openSampleBank(const QString& extraConfig)
{
    std::unique_ptr<TempProgramFolder> folder(new TempProgramFolder(TempProgramFolder::defaultConfig() + extraConfig));
    if (!SampleBank::installInto(folder->path()))
        return nullptr;
    SqliteClass* store = SqliteClass::getInstance();
    if (store->openDB(folder->filePath(QStringLiteral("data/MedicalDB.db")),
                      ConfigFile::value(QStringLiteral("Data/DBKey")), 1)
            != 2
        || store->loadQueTypes() != 0)
        return nullptr;
    store->setTalkExamOpen(false);
    return folder;
}

void closeBank()
{
    SqliteClass::getInstance()->setTalkExamOpen(false);
    SqliteClass::getInstance()->closeDB();
    ExamRoomOpener::setWindow(ExamRoomOpener::Window());
    opened().clear();
}

QList<Opened>& opened()
{
    static QList<Opened> list;
    return list;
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
        opened().last().kind = cateId;
        opened().last().mode = mode;
    };
    ExamRoomOpener::setWindow(window);
}

QString query(const QString& sql)
{
    StoreStatement st(sql);
    if (!st.exec() || !st.next())
        return QString();
    return st.text(0);
}

void setEditionCode(const QString& code)
{
    SqliteClass::getInstance()->setSysConfig(QStringLiteral("sysTypeGoods"), code);
}

QString messageOf(QWidget* box)
{
    if (!box)
        return QString();
    auto* label = box->findChild<QLabel*>(QStringLiteral("label_message"));
    return label ? label->text() : QString();
}

} // namespace ExamPagesFixture
