/*
 * Holds a connection to the enciphered bank from the making of its driver to its removal, and
 * keeps the bank's folder and the question types beside it. openDB chooses the file, openDBFile
 * opens it and tests the key, and openDB turns the result code into a reason for the caller. A
 * bank has to be open before loadQueTypes can fill the map that getQueType reads. One recursive
 * mutex guards the shared state, so a method holding it can call another that takes it.
 */
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankDamage.h"
#include "ConfigFile.h"
#include "OfflineOutboxSender.h"
#include "ReviewBook.h"
#include "StoreStatement.h"
#include "VSQLiteCipherDriver.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>

namespace {

// What an open failure with a wrong key writes in place of the key: enough
// to tell two keys apart in a log, nothing that gives the key back.
QString keyFingerprint(const QString& key)
{
    // Eight hex digits are the first four bytes of the digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

const char kTableStyle[] =
    "QTableWidget{  border:0px;font: 75 12pt \"微软雅黑\";}"
    "QHeaderView::section{border:0px;min-height:35px;font: 75 12pt \"微软雅黑\";}"
    "QTableWidget::item {color: rgba(%1);border-bottom:1px solid rgba(230,230,230,255);}"
    "QTableWidget::item:hover {background-color: rgba(240, 240, 240,125);color: rgba(%1);}"
    "QTableWidget::item:selected {background-color: rgba(240,240,240,125);color: rgba(%1);}";

const char kTreeStyle[] =
    "QTreeWidget{border:0px;font: 75 12pt \"微软雅黑\";}"
    "QTreeWidget::item {font: 75 12pt \"微软雅黑\";color: rgba(%1);border:0px;min-height:35px; "
    "border-bottom:1px solid rgba(230,230,230,255);}"
    "QTreeWidget::item:hover { background-color: rgba(240, 240, 240,125);color: rgba(%1);} "
    "QTreeWidget::item:selected { background-color: rgba(240,240,240,125);color: rgba(%1);}";

const char kListItemGrey[] = "91,91,91,255";

} // namespace

SqliteClass* SqliteClass::getInstance()
{
    // Built on the first call, which C++ runs once even when threads race for it. Nothing here
    // deletes the object, so its destructor does not run at exit.
    static SqliteClass* instance = new SqliteClass(QLatin1String(QSqlDatabase::defaultConnection));
    return instance;
}

SqliteClass::SqliteClass(const QString& connectionName)
    : QObject(nullptr),
      m_connectionName(connectionName),
      m_reviewBook(new ReviewBook(*this))
{
    // Registered by name so that queued signals between threads can carry these types.
    qRegisterMetaType<QList<MainQuestion*>>("QList<MainQuestion*>");
    qRegisterMetaType<MainQuestion*>("MainQuestion*");
    qRegisterMetaType<SectionRow>("SectionRow");
    qRegisterMetaType<QList<SectionRow>>("QList<SectionRow>");
    qRegisterMetaType<ExamOutlineData*>("ExamOutlineData*");
    qRegisterMetaType<SearchHit>("SearchHit");
    qRegisterMetaType<QuickSectionRow>("QuickSectionRow");

    createConnection();

    m_talkExamOpen = false;
    keptTables << QStringLiteral("ConfigTable") << QStringLiteral("tQueLog") << QStringLiteral("sysConfig");
    mergedTables << QStringLiteral("tQue") << QStringLiteral("ytQue");
}

SqliteClass::~SqliteClass()
{
    removeDB();
    clearTypeMap();
    delete m_outboxSender;
}

void SqliteClass::createConnection()
{
    m_driver = new VSQLiteCipherDriver(nullptr);
    // QSqlDatabase owns the driver from here on and deletes it with the
    // last handle of the connection.
    m_db = QSqlDatabase::addDatabase(m_driver, m_connectionName);
}

QSqlDatabase SqliteClass::database()
{
    StoreLock locker(&m_mutex);
    // The copy is another handle to the same connection, and the lock ends with this call. Code
    // that runs queries through it beside other threads has to hold mutex() meanwhile.
    return m_db;
}

QRecursiveMutex* SqliteClass::mutex()
{
    return &m_mutex;
}

ReviewBook& SqliteClass::reviewBook()
{
    return *m_reviewBook;
}

// With mode 1, path is the file itself and the remembered folder stays as it was; otherwise path
// is the folder holding MedicalDB.db and is remembered even when opening fails. Both modes use the
// same connection, so a mode 1 opening replaces the bank that was open. The result is
// openDBFile's, and error is written for every result but 2.
int SqliteClass::openDB(const QString& path, const QString& key, int mode, QString* error)
{
    StoreLock locker(&m_mutex);
    if (m_db.isOpen())
        m_db.close();

    int result;
    if (mode == 1) {
        result = openDBFile(path, key);
    } else {
        // The bank in use: damage the engine finds in it is told to the user.
        BankDamage::instance()->watch(path + QStringLiteral("/MedicalDB.db"));
        result = openDBFile(path + QStringLiteral("/MedicalDB.db"), key);
        m_dbPath = path;
    }

    QString reason;
    switch (result) {
    case -1:
    case -2:
        reason = QStringLiteral("打开[%1]数据库失败.").arg(path);
        break;
    case 1:
        qDebug() << "create sql sucess";
        reason = QStringLiteral("缺少[%1]数据库文件.").arg(path);
        break;
    case 0:
        reason = QStringLiteral("错误的数据库密码:%1").arg(keyFingerprint(key));
        break;
    default:
        break;
    }
    if (error && result != 2)
        *error = reason;
    return result;
}

// Gives 2 when the bank opened and its key fits, 1 when the file was missing or empty and is now
// open, 0 for a key that does not fit, -1 when a missing or empty file could not be opened, and -2
// when one with data could not. The connection stays open only after 1 and 2.
int SqliteClass::openDBFile(const QString& file, const QString& key, QString* error)
{
    StoreLock locker(&m_mutex);
    if (!m_db.isValid())
        createConnection();
    const QFileInfo info(file);
    // Taken before opening, which may create the file and so hide that it was missing. A file of
    // zero bytes counts as missing.
    const bool hasData = info.exists() && info.size() > 0;
    // Opening creates a missing bank; never at the far end of a link, which
    // may point anywhere.
    if (info.isSymLink() && !info.exists())
        return -1;

    m_db.setDatabaseName(file);
    m_db.setPassword(key);
    if (!m_db.open()) {
        if (error)
            *error = QStringLiteral("%1:%2").arg(file, m_db.lastError().text());
        return hasData ? -2 : -1;
    }
    // Counted before the key is tested, so an opening that fails on its key also changes later
    // stamps.
    ++m_openings;
    if (!hasData)
        return 1;
    if (checkDBPassword())
        return 2;
    m_db.close();
    if (error)
        *error = QStringLiteral("%1:错误的数据库密码").arg(file);
    return 0;
}

int SqliteClass::openDBWithKey(const QString& file, QString* error)
{
    return openDB(file, ConfigFile::value(QStringLiteral("Data/DBKey")), 1, error);
}

bool SqliteClass::checkDBPassword()
{
    StoreLock locker(&m_mutex);
    QSqlQuery query(m_db);
    // Reading the schema makes the engine decipher the file, which a wrong key cannot do. Any
    // other failure of this read is reported as a wrong key as well.
    return query.exec(QStringLiteral("select name,sql from sqlite_master where type = 'table'"));
}

qint64 SqliteClass::changeStamp()
{
    StoreLock locker(&m_mutex);
    StoreStatement st(*this, QStringLiteral("select total_changes()"));
    if (!st.exec() || !st.next())
        return -1;
    // SQLite's change count starts again at zero with each connection, so the number of openings
    // goes above the low 40 bits to keep stamps from different openings apart. The third opening
    // with 5 changes gives 3 * 2^40 + 5 = 3298534883333.
    return (m_openings << 40) + st.value(0).toLongLong();
}

void SqliteClass::closeDB()
{
    StoreLock locker(&m_mutex);
    if (m_db.isOpen())
        m_db.close();
}

void SqliteClass::removeDB()
{
    StoreLock locker(&m_mutex);
    if (m_db.isOpen())
        m_db.close();
    if (m_driver)
        qDebug() << "delete pDriver";
    // Dropping the last handle lets QSqlDatabase delete the driver; deleting
    // it here as well would free it twice.
    const QString name = m_db.connectionName();
    // The name had to be read before this, as an empty handle has none. removeDatabase follows
    // because Qt warns when a connection is removed while a handle still uses it. openDBFile makes
    // a new connection if it finds the handle invalid.
    m_db = QSqlDatabase();
    m_driver = nullptr;
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

bool SqliteClass::rekeyDB(const QString& key, QString* error)
{
    StoreLock locker(&m_mutex);
    QString quoted = key;
    // The key is placed inside a quoted SQL literal, so a quote in it is doubled: ab'c becomes
    // ab''c.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    QSqlQuery query(m_db);
    if (query.exec(QStringLiteral("PRAGMA rekey='%1';").arg(quoted)))
        return true;
    // The statement holds the key: only the driver's words are given.
    if (error)
        *error = QStringLiteral("PRAGMA rekey:%1").arg(query.lastError().text());
    return false;
}

int SqliteClass::execSql(const QString& statement, QString* error)
{
    StoreLock locker(&m_mutex);
    QSqlQuery query(m_db);
    if (!query.exec(statement)) {
        // The reason repeats the whole statement, so a statement containing a key must not come
        // through here.
        if (error)
            *error = QStringLiteral("%1:%2").arg(statement, query.lastError().text());
        return -1;
    }
    return 0;
}

QString SqliteClass::getDBPath()
{
    StoreLock locker(&m_mutex);
    return m_dbPath;
}

QString SqliteClass::bankFile()
{
    const QString folder = getDBPath();
    // Without a folder the result is empty, not a bare file name that would point into the working
    // directory.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("MedicalDB.db"));
}

void SqliteClass::setDBPath(const QString& folder)
{
    StoreLock locker(&m_mutex);
    m_dbPath = folder;
}

void SqliteClass::clearTypeMap()
{
    // Takes no lock itself; loadQueTypes calls it with the lock held.
    qDeleteAll(m_typeMap);
    m_typeMap.clear();
}

int SqliteClass::loadQueTypes(QString* error)
{
    StoreLock locker(&m_mutex);
    StoreStatement st(*this, QStringLiteral("select * from tQueType"));
    if (!st.exec())
        return st.failed(error);
    // Cleared only after the query has succeeded, so a failed reload keeps the old types. Pointers
    // handed out by getQueType dangle from here on.
    clearTypeMap();
    while (st.next()) {
        auto* type = new QuestionType;
        // Fields are read by position, so they depend on the column order of tQueType.
        type->queTypeId = st.toInt(0);
        type->queTypeName = st.text(1);
        type->memo = st.text(2);
        type->value3 = st.toInt(3);
        type->value4 = st.toInt(4);
        type->examCount = st.toInt(5);
        // If an id comes twice the later row wins, and the earlier object is freed before its
        // pointer is overwritten.
        delete m_typeMap.value(type->queTypeId, nullptr);
        m_typeMap.insert(type->queTypeId, type);
    }
    return 0;
}

int SqliteClass::getQueType(QuestionType*& type, int typeId)
{
    StoreLock locker(&m_mutex);
    // The map keeps ownership, so callers must not delete the type. An unknown id gives null while
    // the result is still 0, so the pointer is what to check.
    type = m_typeMap.value(typeId, nullptr);
    return 0;
}

bool SqliteClass::isTalkExamOpen()
{
    StoreLock locker(&m_mutex);
    return m_talkExamOpen;
}

void SqliteClass::setTalkExamOpen(bool open)
{
    StoreLock locker(&m_mutex);
    m_talkExamOpen = open;
}

QString SqliteClass::getTableWidgetStyle(QString& colour)
{
    // The colour is an output: whatever the caller passed in is overwritten.
    colour = QLatin1String(kListItemGrey);
    return QString::fromUtf8(kTableStyle).replace(QLatin1String("%1"), colour);
}

QString SqliteClass::getTreeWidgetStyle(QString& colour)
{
    colour = QLatin1String(kListItemGrey);
    return QString::fromUtf8(kTreeStyle).replace(QLatin1String("%1"), colour);
}

QString SqliteClass::readIniValue(const QString& file, const QString& key, int codec)
{
    QSettings settings(file, QSettings::IniFormat);
    // Any other codec number leaves QSettings to its own decoding.
    if (codec == 0)
        settings.setIniCodec(QTextCodec::codecForName("UTF8"));
    else if (codec == 1)
        settings.setIniCodec(QTextCodec::codecForName("GB2312"));
    const QVariant v = settings.value(key);
    // An unquoted value with commas reads as a list.
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QLatin1Char(','));
    // A missing key gives an empty string, the same as an empty value.
    return v.toString();
}
