#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

namespace Ui {
class SkinDialog;
}

// Drop-down panel of four skin tiles. A tile sends its picture-set word and
// colour at once and the panel stays open; it closes (and is deleted) when
// the mouse or the focus leaves it, on its close button or on Esc. It
// takes the focus when it opens.
class SkinDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SkinDialog(QWidget* parent = nullptr);
    ~SkinDialog() override;

signals:
    void sendSkinDialogColor(QString image, QString colour);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_exit_clicked();

private:
    Ui::SkinDialog* ui;
    QPointer<QWidget> m_returnFocus;
};
