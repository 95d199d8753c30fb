#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "SubjectRowReading.h"

namespace Ui {
class SelectSubjectCell;
}
class ChoiceDialog;
class SqliteClass;

// One subject of the chooser: its name (or, in the search result, its
// category path), "学习" or "下载", and "删除" for an installed subject. An
// installed subject whose bank cannot be opened offers "重新下载" in place
// of "学习": studying it would only fail again. The row only asks; the
// chooser decides and acts.
class SelectSubjectCell : public QWidget
{
    Q_OBJECT

public:
    // `store` tells which subject is in use.
    explicit SelectSubjectCell(SqliteClass& store, QWidget* parent = nullptr);
    ~SelectSubjectCell() override;

    void setSubject(const QString& folder, const QString& name, const QString& link, bool installed);
    void setSkinColor(const QString& colour);
    void setLabelText(const QString& text);
    // Back to "学习" or "下载" after a request that did not go through.
    void resetButton();

    QString folder() const { return m_folder; }
    QString name() const { return m_name; }
    QString link() const { return m_link; }
    bool isInstalled() const { return m_installed; }
    // Installed, with a bank that cannot be opened.
    bool isBroken() const { return m_broken; }
    // The keys of the chooser's list: Tab to 下载/学习, Enter on the row.
    void focusButton();
    void pressButton();
    // Whether Tab stops at the row's buttons; a click reaches them anyway.
    void setTabStop(bool stop);
    QString labelText() const;
    QString buttonText() const;
    bool isDeleteButtonShown() const;
    // Delete on the row: as 删除, when the row offers it.
    bool pressDelete();
    SubjectRowReading::State state() const;
    // The row as a reader hears it: the subject (as shown), its state and
    // its keys.
    QString readerName() const;

    QString subCategoryName;
    QString categoryName;

signals:
    void sendDeleteSubject(QString folder);
    // The folder of an installed subject to study, else the link to
    // download (again).
    void sendLocalSubject(bool installed, QString text);
    // What readerName() says has changed.
    void rowChanged();

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_deletesubject_clicked();
    void receiveChoiceDialogDeleteSubjectOk();

private:
    void nameButtons();
    SqliteClass& m_store;
    Ui::SelectSubjectCell* ui;
    QString m_folder;
    QString m_name;
    QString m_link;
    bool m_installed = false;
    bool m_broken = false;
    QPointer<ChoiceDialog> m_choiceDialog;
    QString m_skinColor;
};
