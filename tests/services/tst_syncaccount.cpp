/*
 * Drives the login dialog and the record synchronisation against a local HTTP server, and checks
 * what is sent, shown and stored. init() builds a program folder, a server, a question bank and a
 * user for a test, and cleanup() drops the token and both objects again. A test sets routes on
 * m_server, presses dialog buttons by calling their slots, then waits on a signal, a button or the
 * status text, since replies come in through the event loop. The token kept beforehand decides the
 * path of a synchronisation: routes made by guarded() answer 401 to any other, which leads the run
 * into the login dialog.
 */
#include "AccountToken.h"
#include "DeviceMark.h"
#include "ConfigFile.h"
#include "DataSynchronizationDialog.h"
#include "HttpStandIn.h"
#include "JobsBank.h"
#include "LoginBaseClass.h"
#include "LoginDialog.h"
#include "NetworkManager.h"
#include "PublicData.h"
#include "SqliteClass.h"
#include "SyncProgram.h"
#include "TestStore.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

using Reply = HttpStandIn::Reply;
// Qt Test stores table columns as QVariant, so Reply must be a known meta type before addColumn()
// and QFETCH can carry it.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

namespace {

const char kPhone[] = "13912345678";
// tokenKeptOwnerOnly() searches the files of the program folder for this text, so it must stay a
// string that could not turn up there by chance.
const char kPassword[] = "pw-Secret#9581";
// Made of characters that can stand in a header as they are. The table of loginOutcomes() has the
// opposite case, a token with a space and a line break, which must be turned down.
const char kToken[] = "tok_0123456789abcdefABCDEF-_";
// init() writes this text into the bank and also hands it to setUser(). A run that must change
// nothing is checked by finding it again, letter for letter.
const char kStoredTimes[] = "[{\"id\":0,\"sysTime\":\"T0\",\"tableName\":\"tQueLog\"}]";

QByteArray loginAccepted()
{
    // The first literal is made a QByteArray because two plain character pointers cannot be added;
    // the rest then joins on to it.
    return QByteArray("{\"status\":0,\"token\":\"") + kToken + "\",\"msg\":\"\"}";
}

QByteArray syncAccepted()
{
    // refusedTokenAsksLoginOnceThenRetries() looks for this sysTime in the stored times, as the
    // sign that an accepted upload moved them on from "T0".
    return "{\"status\":\"Y\",\"msg\":\"\",\"sysTime\":\"2024-06-02 08:00:00\"}";
}

// A record download that sets question 1's answer to "R".
QByteArray remoteRecord()
{
    // Question 1 has no log row in the bank that init() makes, while the bank's own log row is
    // about question 2. So the downloaded answer and the uploaded one never touch the same
    // question and can be checked apart.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">"
           "<TableDataList id=\"900\"><queId>1</queId><type>001</type><userStatus>2</userStatus>"
           "<userAnswer>R</userAnswer><userTimer>2024-06-01 12:00:00:000</userTimer><userNote></userNote>"
           "<userFav>0</userFav></TableDataList></Table></root>";
}

// A record route that wants the token: 401 without it.
HttpStandIn::Handler guarded(const QByteArray& body)
{
    // The body is captured by value: the route calls this handler later, when the temporary passed
    // to guarded() is gone.
    return [body](const HttpStandIn::Request& request) {
        // The whole header value is compared, so a missing header and an outdated token end in the
        // same 401.
        if (request.header("Authorization") != QByteArray("Bearer ") + kToken)
            return Reply::json("{\"status\":1,\"msg\":\"未登录\"}", 401);
        // The first character picks the kind of reply: remoteRecord() starts with '<' and goes out
        // through ok(), syncAccepted() starts with '{' and goes out through json().
        return body.startsWith('<') ? Reply::ok(body) : Reply::json(body);
    };
}

// The widgets are found by object name. findChild() gives null for an unknown name, so renaming
// one of them in the form makes the tests that use this helper crash here.
void fillIn(LoginDialog* login, const QString& phone, const QString& password, bool remember)
{
    login->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(phone);
    login->findChild<QLineEdit*>(QStringLiteral("lineEdit_2"))->setText(password);
    login->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(remember);
}

} // namespace

// Qt Test calls the private slots by name. init() and cleanup() run around each test function and
// each of its table rows, and a slot ending in _data fills the table for the slot of the same name
// without that ending.
class TstSyncAccount : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loginOutcomes_data();
    void loginOutcomes();
    void formCheckedBeforeSending();
    void tokenKeptOwnerOnly_data();
    void tokenKeptOwnerOnly();
    void tokenOnlyForItsServer();
    void computerMarkShownAtTheNextLogin();
    void synchronisationSendsToken();
    void refusedTokenAsksLoginOnceThenRetries();
    void repeatedRefusalDoesNotLoop();
    void cancelledLoginKeepsEverything();
    void feedbackCarriesNoToken();

private:
    // Both are made in init() and deleted in cleanup(), so stored files and counted requests do
    // not carry over from one row to the next. Tests that compare requestCount() with a fixed
    // number rely on that.
    SyncProgram* m_folder = nullptr;
    HttpStandIn* m_server = nullptr;
};

// The order matters: the folder must exist before settings and the bank are written, and the
// server must run before its address can be stored.
void TstSyncAccount::init()
{
    m_folder = new SyncProgram;
    m_server = new HttpStandIn;
    QVERIFY(m_server->isListening());
    QVERIFY(SyncProgram::useServer(m_server->baseUrlText()));
    // A token can also be held in memory, where a new folder does not reach it, so it is dropped
    // explicitly.
    AccountToken::forget();
    QString error;
    // Gives the bank subject 301, two questions without an answer, and one log row with answer "L"
    // for question 2. That row is the local work an upload has to carry.
    QVERIFY2(m_folder->openBank(QStringLiteral("MedicalDB.db"),
                                {"insert into sysConfig values ('sysKeMu', '301', '')",
                                 "insert into sysConfig values ('sysDataSynchronization', '" + QString(kStoredTimes) + "', '')",
                                 "insert into tQue (queId, cateListId, queText) values (1, 1, 'q1'), (2, 1, 'q2')",
                                 "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) "
                                 "values (2, '001', '3', 'L', '2024-06-01 10:00:00:000', '', '0')"},
                                &error),
             qPrintable(error));
    // The number given here is not kPhone. That lets synchronisationSendsToken() tell whether
    // requests name the account of the token or the user set here.
    SyncProgram::setUser(QStringLiteral("mac-1"), QStringLiteral("13800000000"), 0, QString(),
                         QString::fromLatin1(kStoredTimes));
    // 15 seconds is shorter than the 20 and 30 seconds the tests wait for a network result, so a
    // single hanging request can end in the program's own timeout before the test gives up.
    NetworkManager::setTimeoutMs(15000);
}

// The token goes first, while the folder that can hold its file is still there. The pointers are
// then set to null, so deleting them once more would do nothing.
void TstSyncAccount::cleanup()
{
    AccountToken::forget();
    delete m_server;
    delete m_folder;
    m_server = nullptr;
    m_folder = nullptr;
}

void TstSyncAccount::loginOutcomes_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("offline");
    // The exact text the dialog must show. loginOutcomes() also derives from it whether the row is
    // an accepted login, so a change to the success text has to be made in both places.
    QTest::addColumn<QString>("shown");

    QTest::newRow("accepted") << Reply::json(loginAccepted()) << false << "登录成功。";
    QTest::newRow("refused") << Reply::json("{\"status\":1,\"token\":\"\",\"msg\":\"密码错误\"}") << false
                             << "登录失败：密码错误";
    // The body is read in spite of the error status: the server's own msg is shown after the
    // prefix, as in the refusal that comes with 200.
    QTest::newRow("refused with 401") << Reply::json("{\"status\":2,\"msg\":\"账号不存在\"}", 401) << false
                                      << "登录失败：账号不存在";
    // Without a msg in the reply, the dialog falls back on a text of its own.
    QTest::newRow("refused without words") << Reply::json("{\"status\":1}") << false << "登录失败：手机号或密码不正确。";
    // Here the 429 alone decides the text. In the next row, status 3 in the body leads to a
    // different one, and the msg "x" sent with it is not shown.
    QTest::newRow("rate-limited") << Reply::json("{}", 429) << false << "登录失败：尝试次数过多，请稍后再试。";
    // The account's tries, spent by computers that never logged in to it:
    // not this address's doing, and the way in is said.
    QTest::newRow("account held for new computers")
        << Reply::json("{\"status\":3,\"token\":\"\",\"msg\":\"x\"}", 429) << false
        << "登录失败：此账号近期密码错误过多，新电脑暂不能登录。请在登录过的电脑上登录，或一小时后再试。";
    // The JSON escapes decode to a real line break, which would split an Authorization header in
    // two. So the login must fail as bad data although its status is 0.
    QTest::newRow("token unfit for a header") << Reply::json("{\"status\":0,\"token\":\"a b\\r\\nX: y\"}") << false
                                              << "登录失败：服务器发来的数据有误，已停止接收。";
    QTest::newRow("garbage") << Reply::garbage() << false << "登录失败：服务器发来的数据有误，已停止接收。";
    QTest::newRow("server fault") << Reply{500, "<html>oops</html>"} << false << "登录失败：服务器暂时出现故障，请稍后再试。";
    QTest::newRow("dropped") << Reply::drop() << false << "登录失败：连接中途断开，数据没有收全，请重试。";
    // The route would accept this login, so the emptied server setting is the only thing that can
    // make it fail.
    QTest::newRow("offline") << Reply::json(loginAccepted()) << true << "登录失败：无法连接网络，请检查网络设置后再试。";
}

void TstSyncAccount::loginOutcomes()
{
    QFETCH(Reply, reply);
    QFETCH(bool, offline);
    QFETCH(QString, shown);
    m_server->route("POST", "/client/login.php", reply);
    // Emptying the address is what puts the program offline here; the server itself goes on
    // listening.
    if (offline)
        QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), QString()));

    LoginDialog login(nullptr, QStringLiteral("1,2,3,255"));
    QSignalSpy loggedIn(&login, &LoginDialog::loggedIn);
    login.show();
    // The number is typed with a space on both sides. The later checks of "mobi" and userMobile
    // expect the bare number, so they also prove that it is trimmed.
    fillIn(&login, QStringLiteral(" %1 ").arg(QLatin1String(kPhone)), QString::fromLatin1(kPassword), false);
    login.on_pushButton_Login_clicked();
    auto* button = login.findChild<QPushButton*>(QStringLiteral("pushButton_Login"));
    // A refused login sends no loggedIn signal, so the wait hangs on the button, which is enabled
    // again after either result. It relies on the click disabling the button at once; otherwise
    // the wait would end before the reply is in.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
    QCOMPARE(login.stateText(), shown);
    const bool accepted = shown == QStringLiteral("登录成功。");
    QCOMPARE(loggedIn.size(), accepted ? 1 : 0);
    // An accepted login closes the dialog by itself; after a failure it stays open with the
    // message, so the user can try again.
    QCOMPARE(login.isVisible(), !accepted);
    QCOMPARE(AccountToken::current().isValid(), accepted);
    if (accepted) {
        QCOMPARE(AccountToken::current().token, QByteArray(kToken));
        QCOMPARE(PublicData::getPublicData()->userMobile, QLatin1String(kPhone));
    }
    // In the offline row nothing reaches the server, so there is no last request to look at.
    if (!offline) {
        const HttpStandIn::Request request = m_server->lastRequest();
        QCOMPARE(request.path, QStringLiteral("/client/login.php"));
        QCOMPARE(request.formValue("mobi"), QLatin1String(kPhone));
        QCOMPARE(request.formValue("password"), QLatin1String(kPassword));
        QVERIFY(!request.hasHeader("Authorization"));
    }
}

// Walks through the dialog's own checks: a number with a letter in it, then a good number with an
// empty password, then the button for a forgotten password. Each must answer with a text and leave
// the server alone.
void TstSyncAccount::formCheckedBeforeSending()
{
    LoginDialog login(nullptr, QString());
    fillIn(&login, QStringLiteral("12a45"), QStringLiteral("x"), false);
    login.on_pushButton_Login_clicked();
    QCOMPARE(login.stateText(), QStringLiteral("请输入正确的手机号码。"));
    fillIn(&login, QLatin1String(kPhone), QString(), false);
    login.on_pushButton_Login_clicked();
    QCOMPARE(login.stateText(), QStringLiteral("请输入密码。"));
    login.on_pushButton_ForgetPassword_clicked();
    QVERIFY(login.stateText().contains(QStringLiteral("管理员")));
    // Requests travel through the event loop. Without this pause the count would be 0 even if a
    // request had just been started.
    QTest::qWait(50);
    QCOMPARE(m_server->requestCount(), 0);
}

void TstSyncAccount::tokenKeptOwnerOnly_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("remembered") << true;
    QTest::newRow("for this run") << false;
}

// Both rows log in successfully over an old token file. With the box ticked the file must come
// back with the new token and mode 0600; without it the file must be gone, while the token still
// serves the present run.
void TstSyncAccount::tokenKeptOwnerOnly()
{
    QFETCH(bool, remember);
    m_server->route("POST", "/client/login.php", Reply::json(loginAccepted()));
    // A file of an earlier login, readable by others: replaced, never reused as it is.
    QFile old(m_folder->filePath(AccountToken::fileName()));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("{}");
    old.close();
    // On a Unix system this is mode 0604. Writing the new token into the existing file would keep
    // that mode and fail the check for 0600.
    QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));

    LoginDialog login(nullptr, QString());
    QSignalSpy loggedIn(&login, &LoginDialog::loggedIn);
    fillIn(&login, QLatin1String(kPhone), QString::fromLatin1(kPassword), remember);
    login.on_pushButton_Login_clicked();
    // The click only starts the login. wait() counts signals that arrive while it runs, so nothing
    // that turns the event loop may come between the two.
    QVERIFY(loggedIn.wait(20000));

    const QString path = m_folder->filePath(AccountToken::fileName());
    QCOMPARE(QFile::exists(path), remember);
    if (remember)
    {
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // st_mode also holds the file type, which the mask removes: for a plain file, 0100600 &
        // 0777 is 0600.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }
    // The password is nowhere in the program folder.
    QDirIterator it(m_folder->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Hidden files and subfolders are included, so a new file that the program writes anywhere in
    // its folder is searched too.
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(kPassword), qPrintable(file.fileName()));
    }
    // What the next start finds.
    QCOMPARE(AccountToken::remembered().isValid(), remember);
    if (remember)
        QCOMPARE(AccountToken::remembered().token, QByteArray(kToken));
}

void TstSyncAccount::tokenOnlyForItsServer()
{
    const QString server = m_server->baseUrlText();
    QVERIFY(AccountToken::keep({server, QLatin1String(kPhone), kToken}, true));
    QCOMPARE(AccountToken::current().token, QByteArray(kToken));
    // Another record server: the token is not offered to it, from memory or the file.
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), QStringLiteral("http://127.0.0.2:1")));
    // current() must compare the token's server with the setting as it is now. The token is held
    // back rather than deleted: once the old address is set again, it is valid without a new
    // login.
    QVERIFY(!AccountToken::current().isValid());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), server));
    QVERIFY(AccountToken::current().isValid());
}

// The mark the server gives at a login is kept owner-only, beside the token
// and apart from it, and shown at the next login to that server with the
// account's session when the program holds one: the server then knows the
// computer.
void TstSyncAccount::computerMarkShownAtTheNextLogin()
{
    const QByteArray mark("Mk_0123456789abcdefghijklmnopqrstuvwxyzABC");
    m_server->route("POST", "/client/login.php",
                    Reply::json(QByteArray("{\"status\":0,\"token\":\"") + kToken + "\",\"msg\":\"\",\"device\":\"" + mark
                                + "\"}"));
    // The first pass starts with neither mark nor token, so both request fields are empty. Its
    // reply stores both, and the second pass, a new dialog, must send them back.
    for (int i = 0; i < 2; ++i) {
        LoginDialog login(nullptr, QString());
        QSignalSpy loggedIn(&login, &LoginDialog::loggedIn);
        fillIn(&login, QLatin1String(kPhone), QString::fromLatin1(kPassword), true);
        login.on_pushButton_Login_clicked();
        QVERIFY(loggedIn.wait(20000));
        const HttpStandIn::Request request = m_server->lastRequest();
        QCOMPARE(request.formValue("device"), i == 0 ? QString() : QString::fromLatin1(mark));
        QCOMPARE(request.header("Authorization"), i == 0 ? QByteArray() : QByteArray("Bearer ") + kToken);
    }
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(m_folder->filePath(DeviceMark::fileName())).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // The session goes (the server refused it); the computer stays known.
    AccountToken::forget();
    LoginDialog again(nullptr, QString());
    QSignalSpy loggedIn(&again, &LoginDialog::loggedIn);
    fillIn(&again, QLatin1String(kPhone), QString::fromLatin1(kPassword), false);
    again.on_pushButton_Login_clicked();
    QVERIFY(loggedIn.wait(20000));
    // forLogin() takes the server and the phone number, not the token, so losing the session does
    // not lose the mark.
    QCOMPARE(m_server->lastRequest().formValue("device"), QString::fromLatin1(mark));
    QVERIFY(!m_server->lastRequest().hasHeader("Authorization"));
    // Another account on this computer is a stranger to the server.
    QCOMPARE(DeviceMark::forLogin(m_server->baseUrlText(), QStringLiteral("13700000000")), QByteArray());
}

void TstSyncAccount::synchronisationSendsToken()
{
    // With a valid token in memory the run must get through without asking, so loginDialog() has
    // to be null at the end.
    QVERIFY(AccountToken::keep({m_server->baseUrlText(), QLatin1String(kPhone), kToken}, false));
    m_server->route("GET", "/getRec.php", guarded(remoteRecord()));
    m_server->route("POST", "/recInput.php", guarded(syncAccepted()));

    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    // The closing status text is the sign that both the download and the upload are done; only
    // then is the list of requests complete.
    QTRY_COMPARE_WITH_TIMEOUT(SyncProgram::statusText(dialog.data()), QStringLiteral("数据同步完成."), 30000);
    QVERIFY(!dialog->loginDialog());
    for (const HttpStandIn::Request& request : m_server->requests()) {
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + kToken);
        // The records asked for and sent are the logged-in account's.
        QCOMPARE(request.path == QLatin1String("/getRec.php") ? request.queryValue("mobi") : request.formValue("mobi"),
                 QLatin1String(kPhone));
    }
    // One download and one upload. The count also keeps the loop above from passing on an empty
    // list.
    QCOMPARE(m_server->requestCount(), 2);
}

void TstSyncAccount::refusedTokenAsksLoginOnceThenRetries()
{
    // A token the server no longer takes, remembered from an earlier start.
    QVERIFY(AccountToken::keep({m_server->baseUrlText(), QLatin1String(kPhone), "expired-token-0000"}, true));
    m_server->route("GET", "/getRec.php", guarded(remoteRecord()));
    m_server->route("POST", "/recInput.php", guarded(syncAccepted()));
    m_server->route("POST", "/client/login.php", Reply::json(loginAccepted()));

    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->loginDialog(), 20000);
    // A QPointer turns null when its object is deleted, which is how the test later sees that the
    // dialog is gone. A plain pointer would dangle.
    QPointer<LoginDialog> login(dialog->loginDialog());
    QVERIFY(login->isVisible());
    QCOMPARE(login->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text(), QLatin1String(kPhone));
    // The synchronisation counts as running while it waits for the login, and goes on from there.
    QVERIFY(dialog->isBusy());
    // Refused: nothing applied, nothing stored, the refused token gone.
    QCOMPARE(JobsBank::one("select ifnull(userAnswer,'') from tQue where queId = 1"), QString());
    QCOMPARE(SyncProgram::storedTimes(), QLatin1String(kStoredTimes));
    QVERIFY(!QFile::exists(m_folder->filePath(AccountToken::fileName())));

    fillIn(login, QLatin1String(kPhone), QString::fromLatin1(kPassword), true);
    login->on_pushButton_Login_clicked();
    // Waits for the end of the synchronisation and not for loggedIn, because the download and the
    // upload come after the login.
    QTRY_COMPARE_WITH_TIMEOUT(SyncProgram::statusText(dialog.data()), QStringLiteral("数据同步完成."), 30000);
    QTRY_VERIFY(login.isNull());
    // The run started over with the new token: the local answer went up.
    const auto uploads = m_server->requestsTo(QStringLiteral("/recInput.php"));
    QCOMPARE(uploads.last().header("Authorization"), QByteArray("Bearer ") + kToken);
    QVERIFY(uploads.last().formValue("data").contains(QStringLiteral("<userAnswer>L</userAnswer>")));
    QCOMPARE(JobsBank::one("select userAnswer from tQue where queId = 1"), QStringLiteral("R"));
    QVERIFY(SyncProgram::storedTimes().contains(QStringLiteral("2024-06-02 08:00:00")));
    // One login is enough for the whole run, though the download was first refused and then
    // repeated.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/client/login.php")).size(), 1);
}

// No token is kept at the start, so the download is refused first and opens the login dialog. The
// new token then gets the download through, and the upload's 401 comes second. That must end the
// run with a message, not with another dialog.
void TstSyncAccount::repeatedRefusalDoesNotLoop()
{
    // The download is fine; the upload is refused whatever the token.
    m_server->route("GET", "/getRec.php", guarded(remoteRecord()));
    // A challenge as servers send it with 401.
    Reply refused = Reply::json("{\"status\":1,\"msg\":\"未登录\"}", 401);
    refused.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer realm=\"records\"")));
    m_server->route("POST", "/recInput.php", refused);
    m_server->route("POST", "/client/login.php", Reply::json(loginAccepted()));

    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->loginDialog(), 20000);
    QPointer<LoginDialog> login(dialog->loginDialog());
    fillIn(login, QLatin1String(kPhone), QString::fromLatin1(kPassword), false);
    login->on_pushButton_Login_clicked();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    QCOMPARE(SyncProgram::statusText(dialog.data()), QStringLiteral("数据同步失败：服务器没有接受登录，请稍后再试。"));
    // Leaves time for a second dialog to open before the next line checks that there is none.
    QTest::qWait(100);
    QVERIFY(!dialog->loginDialog());
    QCOMPARE(m_server->requestsTo(QStringLiteral("/client/login.php")).size(), 1);
    // The refused upload is not sent again within the run, so exactly one reaches the server.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/recInput.php")).size(), 1);
    // The upload was never accepted: the stored times stay for the next run.
    QCOMPARE(SyncProgram::storedTimes(), QLatin1String(kStoredTimes));
    // The times are held twice, in the bank and in PublicData; both copies must stay as they were.
    QCOMPARE(PublicData::getPublicData()->dataSynchronization, QLatin1String(kStoredTimes));
    // The refusal drops even the token that was given a moment ago.
    QVERIFY(!AccountToken::current().isValid());

    // A new start by the user may ask again, once.
    dialog->on_pushButton_startdatasync_clicked();
    // With no token left, the guarded download gets its 401 again and the dialog opens. Leaving it
    // by the exit button ends the run before the dialogs are destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->loginDialog(), 20000);
    dialog->loginDialog()->on_pushButton_exit_clicked();
    QTRY_VERIFY(!dialog->isBusy());
}

void TstSyncAccount::cancelledLoginKeepsEverything()
{
    m_server->route("GET", "/getRec.php", guarded(remoteRecord()));
    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->loginDialog(), 20000);
    dialog->loginDialog()->on_pushButton_exit_clicked();
    QTRY_VERIFY(!dialog->isBusy());
    QCOMPARE(SyncProgram::statusText(dialog.data()), QStringLiteral("没有登录，数据同步未进行。"));
    // The button carries its starting label again, so the user can begin another run.
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatasync"))->text(),
             QStringLiteral("开始同步数据"));
    // Only the refused download went out: neither a login nor an upload follows a cancelled
    // dialog.
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(SyncProgram::storedTimes(), QLatin1String(kStoredTimes));
}

// The feedback goes to the very server the token was kept for, so a matching address is not enough
// reason to attach it.
void TstSyncAccount::feedbackCarriesNoToken()
{
    QVERIFY(AccountToken::keep({m_server->baseUrlText(), QLatin1String(kPhone), kToken}, false));
    m_server->route("GET", "/other/feedback.php", Reply::ok("{status:0,msg:\"ok\"}"));
    LoginBaseClass client(*TestStore::shared());
    QSignalSpy done(&client, &LoginBaseClass::sendUserFinish);
    client.submitFeedBack(QStringLiteral("text"), QStringLiteral("2024-06-01 10:00:00"));
    QVERIFY(done.wait(20000));
    QVERIFY(!m_server->lastRequest().hasHeader("Authorization"));
}

// Creates a full application object, which the dialogs need as widgets. The .moc file is included
// below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TstSyncAccount)
#include "tst_syncaccount.moc"
