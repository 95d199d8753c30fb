/*
 * Plays the waiting picture from construction to destruction, shown or hidden; the movie has no
 * parent, so the destructor deletes it.
 */
#include "WaitingForm.h"

#include "ui_WaitingForm.h"

#include <QMovie>

WaitingForm::WaitingForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::WaitingForm)
    , m_movie(new QMovie(QStringLiteral(":/Welcome/images/Welcome/waiting.gif"), QByteArray()))
{
    ui->setupUi(this);
    ui->label_gif->setMovie(m_movie);
    m_movie->start();
}

WaitingForm::~WaitingForm()
{
    m_movie->stop();
    delete m_movie;
    delete ui;
}
