#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSqlDatabase>
#include <QString>

#include "ExamOutlineData.h"
#include "MainQuestion.h"
#include "QuestionType.h"
#include "SqliteData.h"

class VSQLiteCipherDriver;

// The one object through which the program reaches the question bank. It
// owns the single connection, the last error text and the question-type map.
//
// The GUI thread, the page workers and the synchronisation thread share the
// connection: every operation holds mutex() for its whole run (transactions
// included), and every query is built on database(), never on the default
// connection (Qt refuses that from other threads). Values from outside the
// program go into statements as bound parameters (StoreStatement).
class SqliteClass : public QObject
{
    Q_OBJECT

public:
    static SqliteClass* getInstance();
    ~SqliteClass() override;

    // Opening and closing.
    int openDB(const QString& path, const QString& key, int mode);
    int openDBFile(const QString& file, const QString& key);
    static int openDBWithKey(const QString& file);
    bool checkDBPassword();
    void closeDB();
    void removeDB();
    bool rekeyDB(const QString& key);

    // Statements and errors.
    int execSql(const QString& statement);
    QString getErrorText();
    QString lastError();
    void setLastError(const QString& text);

    // Data folder.
    QString getDBPath();
    void setDBPath(const QString& folder);

    // Question-type map.
    int loadQueTypes();
    int getQueType(QuestionType*& type, int typeId);

    // Flags and small utilities.
    bool isTalkExamOpen();
    void setTalkExamOpen(bool open);
    int getImageHeight();
    QString getTableWidgetStyle(QString& colour);
    QString getTreeWidgetStyle(QString& colour);
    QString readIniValue(const QString& file, const QString& key, int codec);

    // String scrambler (key from [Data] ScrambleKey).
    QString encodeString(const QString& text);
    QString decodeString(const QString& scrambled);

    // The shared connection and the lock every operation holds.
    QSqlDatabase database();
    QRecursiveMutex* mutex();

signals:
    void sendTalkQuesion(int queTypeId, QList<MainQuestion*> groups);
    void sendQuickQuestionBycateId(SqliteData* category);
    void sendQuickQuestion(MainQuestion* group);
    void sendQuestionBycateIdBycount(QList<MainQuestion*> page, int start, int count);
    void sendNewKnowQuestion(int index, MainQuestion* group);
    void sendCollectoQuestion(int index, MainQuestion* group);
    void sendErrorQuestion(int index, MainQuestion* group);
    void sendNoteQuestion(int index, MainQuestion* group);
    void sendClearQuestions(int total, int done);
    void sendCopyTable(int total, int index, QString text);
    void sendAlltCate(int, int, int, QList<SqliteData*>);
    void sendExamOutlineData(int, ExamOutlineData*);

private:
    SqliteClass();
    void createConnection();
    void clearTypeMap();

    QSqlDatabase m_db;
    QString m_lastError;
    // Owned by m_db's registration (QSqlDatabase deletes its driver).
    VSQLiteCipherDriver* m_driver = nullptr;
    QMap<int, QuestionType*> m_typeMap;
    QString m_dbPath;
    int m_imageHeight = 0;
    bool m_talkExamOpen = false;
    // Tables the upgrade never copies, and those it merges by question id.
    QList<QString> keptTables;
    QList<QString> mergedTables;

    QRecursiveMutex m_mutex;
};
