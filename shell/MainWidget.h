#pragma once

#include "SectionRow.h"
#include "StartUpStep.h"

#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <memory>

class AboutApp;
class BankDamageNotice;
class ConfigMenu;
class NavigationForm;
class PageArea;
class ProgramExit;
class ServiceDialogOpeners;
class ShellKeys;
class SkinChange;
class SqliteClass;
class StartProblemReport;
class WelcomeWidget;

namespace Ui {
class MainWidget;
}

// The program's one main window: a frameless window with its own title bar,
// a page area, the sliding sidebar over its left edge and a contact line.
// It acts on the start-up step (StartUpStep: the subject chooser or the bank
// opened through the splash; BankStartCheck and StartProblemReport when the
// bank cannot be opened), switches pages (PageArea), keeps its skin
// (SkinChange), opens the service dialogs (ServiceDialogOpeners), and asks
// its owner to rebuild it after a subject change or a data repair. It hands
// its store to the pages and forms it makes.
class MainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~MainWidget() override;

    // -1 when the updater has been started (the program then ends), else 0;
    // a bank reopened by the running program never hands over.
    int startUp(StartUpStep::Occasion occasion = StartUpStep::ProgramStart);
    int initMainWindow();
    void showSelectSubjects();
    void createConfigMenu();
    void openServerSettings();
    void createPages();
    void createNavigation();
    void openWebPage(const QString& page);
    void setSkinColor(const QString& colour);
    // The title of the box that tells, over the window, of an interrupted
    // step the start could not finish or a journal it set aside.
    static QString stepNoteTitle() { return QStringLiteral("中断的操作"); }

    // A page of the page area by index (0 to 12); one still due after the
    // first paint is built when asked for. The window owns it; a
    // switch to the index adds it to the page area, hands it the skin colour
    // (its slot or invokable setSkinColor(QString), which also paints the
    // page's accent bars), shows it and runs `onSwitch`. A skin change hands
    // the colour to every page at once. Pages of other libraries come from
    // PageFactory.
    void addPage(int index, QWidget* page, const std::function<void()>& onSwitch = {},
                 bool collapsesSidebar = false);
    QWidget* page(int index);
    int currentPageIndex() const;
    // True when the index has a page or one can be created for it.
    bool hasPage(int index) const;
    void closeQuestionForms();
    // A new practice page in the page area, in the skin, told where to go back.
    QWidget* openPracticePage();
    // The open chapter-practice page and dialog, null when none.
    QWidget* practicePage() const;
    QWidget* practiceDialog() const;

    QString skinColor() const;
    QString skinImage() const;
    NavigationForm* navigation() const;
    ShellKeys* keys() const { return m_keys; }
    WelcomeWidget* welcome() const;
    bool isExiting() const;

signals:
    void sendMainWidget();

public slots:
    void showMainWindow();
    void receiveCurrentDBPath(QString folder);
    void receiveDataRecovery();
    // A restore from the backup has replaced the bank.
    void receiveRestored();
    void openDataSynchronization(bool automatic);
    void receiveDataSynchronization();
    void receiveDataSynchronized();
    void receiveChoiceDialogOk();
    void receiveSkinDialogColor(QString image, QString colour);
    void receiveConfigAction(int entry);
    void receiveTrayiconActivated(QSystemTrayIcon::ActivationReason reason);
    void receiveButtonSlot(int index);
    void receiveStartlearn();
    void receiveSingleQuestionModelFrom(const SectionRow& section, int mode, QString chapter);
    // Opens the practice page in review mode (today's due questions).
    void receiveStartReview();
    void receiveHoverIn(int x, int frame);
    void receiveHoverOut(int x, int frame);
    void receiveMoveFunctionOutOutline(int code);
    void receiveBkData();
    void recieveFeedbace();
    void receiveAboutApp();
    void receiveDataRecoveryWidget();

    void on_pushButton_clicked();
    void on_checkBox_clicked();
    void on_pushButton_exit_clicked();
    void on_pushButton_skin_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // With no exam room in the way: the subject of `folder` opens, in a
    // new window.
    void openSubject(const QString& folder);
    // With no exam room in the way: the program ends.
    void leave();

    SqliteClass& m_store;
    Ui::MainWidget* ui;
    PageArea* m_pageArea = nullptr;
    std::unique_ptr<SkinChange> m_skin;
    std::unique_ptr<ServiceDialogOpeners> m_openers;
    StartProblemReport* m_startProblems = nullptr;
    NavigationForm* m_navigation = nullptr;
    ShellKeys* m_keys = nullptr;
    WelcomeWidget* m_welcome = nullptr;
    AboutApp* m_aboutApp = nullptr;
    BankDamageNotice* m_damageNotice = nullptr;
    ProgramExit* m_exit = nullptr;
    int m_logoType = 0;
    QString m_contact;
    QString m_version;
    ConfigMenu* m_configMenu = nullptr;
    QString m_dbPath;
    // What the start's finishing of an interrupted step left to be told.
    QString m_stepNote;
    QString m_logoPath;
    bool m_firstPaintDue = false;
};
