/*
 * Shows one subject as a row and turns its buttons into signals that carry a folder or a link.
 * setSubject() stores the data and works out whether the bank is broken; the button captions, the
 * state told to a reader and the effect of a click all follow from that. A download request
 * changes the caption at once, and it stays so until resetButton() or setSubject() is called from
 * outside.
 */
#include "SelectSubjectCell.h"

#include "WindowPlacement.h"
#include "ui_SelectSubjectCell.h"

#include "ChoiceDialog.h"
#include "MyMessageBox.h"
#include "SkinColor.h"
#include "SubjectFolders.h"


SelectSubjectCell::SelectSubjectCell(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::SelectSubjectCell)
{
    ui->setupUi(this);
    ui->pushButton_deletesubject->setToolTip(QStringLiteral("删除科目"));
    // Names come from the server.
    ui->label_text->setTextFormat(Qt::PlainText);
}

SelectSubjectCell::~SelectSubjectCell()
{
    delete ui;
}

void SelectSubjectCell::setSubject(const QString& folder, const QString& name, const QString& link, bool installed)
{
    // The fields come first because resetButton() reads them. The label gets the bare name again,
    // so a caller that shows a category path sets it after this call, not before.
    m_folder = folder;
    m_name = name;
    m_link = link;
    m_installed = installed;
    // The bank is examined only for an installed subject; one that is not installed is never
    // broken.
    m_broken = installed && SubjectFolders::bankBroken(folder);
    ui->pushButton_deletesubject->setVisible(installed);
    ui->label_text->setText(name);
    resetButton();
}

void SelectSubjectCell::resetButton()
{
    if (m_broken) {
        ui->pushButton_save->setToolTip(QStringLiteral("题库文件无法打开，重新下载科目（原文件保留在科目文件夹中）"));
        ui->pushButton_save->setText(QStringLiteral("重新下载"));
    } else {
        ui->pushButton_save->setToolTip(m_installed ? QStringLiteral("学习科目") : QStringLiteral("下载科目"));
        ui->pushButton_save->setText(m_installed ? QStringLiteral("学习") : QStringLiteral("下载"));
    }
    nameButtons();
}

// Follows each change of the save button's caption, because state() reads that caption and
// rowChanged() makes the listener ask for the row's name again.
void SelectSubjectCell::nameButtons()
{
    // A button reached by Tab says which subject it acts on.
    ui->pushButton_save->setAccessibleName(QStringLiteral("%1：%2").arg(ui->pushButton_save->text(), m_name));
    ui->pushButton_deletesubject->setAccessibleName(QStringLiteral("删除科目：%1").arg(m_name));
    emit rowChanged();
}

SubjectRowReading::State SelectSubjectCell::state() const
{
    using State = SubjectRowReading::State;
    // The caption is the only record of a running download, so this text must stay the same as the
    // one set in on_pushButton_save_clicked().
    if (ui->pushButton_save->text() == QStringLiteral("正在下载"))
        return State::Downloading;
    if (!m_installed)
        return State::NotInstalled;
    if (m_broken)
        return State::Broken;
    return SubjectFolders::isInUse(m_store, m_folder) ? State::InUse : State::Installed;
}

QString SelectSubjectCell::readerName() const
{
    return SubjectRowReading::name(labelText(), state());
}

bool SelectSubjectCell::pressDelete()
{
    // isHidden() tells whether the button itself was hidden, so the answer holds even while the
    // row's window is not on screen.
    if (ui->pushButton_deletesubject->isHidden())
        return false;
    on_pushButton_deletesubject_clicked();
    return true;
}

void SelectSubjectCell::setSkinColor(const QString& colour)
{
    // Kept even when invalid, since the message and question dialogs are given it later; only the
    // style sheets need a valid colour.
    m_skinColor = colour;
    if (!SkinColor::isValid(colour))
        return;
    const QString style = QStringLiteral(
        "QPushButton{   min-height:20px; max-width:60px;\t border-radius:5px;     background-color: rgba(%1);  "
        "color: rgb(255, 255, 255);    font: 75 10pt \"微软雅黑\"; }QPushButton:hover{ background-color: rgba(%2);"
        "color: rgb(255, 255, 255);\t}").arg(colour, SkinColor::hover(colour));
    ui->pushButton_save->setStyleSheet(style);
    ui->pushButton_deletesubject->setStyleSheet(style);
}

void SelectSubjectCell::setLabelText(const QString& text)
{
    ui->label_text->setText(text);
    emit rowChanged();
}

void SelectSubjectCell::focusButton()
{
    ui->pushButton_save->setFocus(Qt::TabFocusReason);
}

void SelectSubjectCell::setTabStop(bool stop)
{
    const Qt::FocusPolicy policy = stop ? Qt::StrongFocus : Qt::ClickFocus;
    ui->pushButton_save->setFocusPolicy(policy);
    ui->pushButton_deletesubject->setFocusPolicy(policy);
}

void SelectSubjectCell::pressButton()
{
    ui->pushButton_save->click();
}

QString SelectSubjectCell::labelText() const
{
    return ui->label_text->text();
}

QString SelectSubjectCell::buttonText() const
{
    return ui->pushButton_save->text();
}

bool SelectSubjectCell::isDeleteButtonShown() const
{
    return !ui->pushButton_deletesubject->isHidden();
}

void SelectSubjectCell::on_pushButton_save_clicked()
{
    if (m_installed && !m_broken) {
        // Data/DBPath is written by whoever accepts the switch.
        emit sendLocalSubject(true, m_folder);
    } else {
        // The caption changes before the signal goes out, so a receiver that refuses the request
        // can put it back with resetButton().
        ui->pushButton_save->setText(QStringLiteral("正在下载"));
        nameButtons();
        emit sendLocalSubject(false, m_link);
    }
}

void SelectSubjectCell::on_pushButton_deletesubject_clicked()
{
    if (SubjectFolders::isInUse(m_store, m_folder)) {
        MyMessageBox::tell(window(), QStringLiteral("警告"), QStringLiteral("不能删除正在使用的科目."), m_skinColor);
        return;
    }
    auto* dialog = new ChoiceDialog(nullptr);
    m_choiceDialog = dialog;
    connect(dialog, SIGNAL(sendOk()), this, SLOT(receiveChoiceDialogDeleteSubjectOk()));
    // The records live in the bank: a broken one takes with it only what
    // synchronisation does not bring back.
    dialog->setMessage(m_broken ? QStringLiteral("该科目的题库文件无法打开。删除后，本机上该科目的做题记录也一并删除，"
                                                 "同步过的记录可在重新下载后通过数据同步找回。您确定要删除该科目吗？")
                                : QStringLiteral("您确定要删除该科目吗？"));
    dialog->setSkinColor(m_skinColor);
    WindowPlacement::place(dialog, this);
    dialog->show();
}

void SelectSubjectCell::receiveChoiceDialogDeleteSubjectOk()
{
    // Hidden at once against a second press; setSubject() shows it again if the folder turns out
    // to be still there.
    ui->pushButton_deletesubject->hide();
    emit sendDeleteSubject(m_folder);
}
