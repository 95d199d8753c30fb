/*
 * Lets the user pick a subject from a tree or a search result, then opens, downloads or deletes
 * it. The catalogue is fetched, parsed on a thread and laid out as tree items that hold an index
 * into m_subjects; row widgets are made for them later, all at once or as they scroll into sight.
 * The rows' signals come back here, where requests are refused, passed to a download or, for a
 * subject on disk, handed on through switchTo(). After a deletion or a refused switch,
 * refreshRows() brings the tree and the search result back in line with the disk.
 */
#include "SelectSubjectsDialog.h"

#include "WindowPlacement.h"
#include "FramelessDrag.h"
#include "RequestFields.h"
#include "RequestPaths.h"
#include "ui_SelectSubjectsDialog.h"

#include "ChoiceDialog.h"
#include "ConfigFile.h"
#include "PublicData.h"
#include "ReplacingStep.h"
#include "DownloadWatch.h"
#include "ExamRooms.h"
#include "DiskFull.h"
#include "FramelessDialogLook.h"
#include "FreeSpace.h"
#include "MyMessageBox.h"
#include "NetworkFailureText.h"
#include "AccessibleNames.h"
#include "CellAccessible.h"
#include "SelectSubjectCell.h"
#include "ServiceHosts.h"
#include "SkinColor.h"
#include "StatusAnnouncer.h"
#include "StreamedFile.h"
#include "SubjectCatalogue.h"
#include "SubjectFolders.h"
#include "SubjectPackageInstaller.h"

#include <QAccessible>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QThread>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <memory>

SelectSubjectsDialog::SelectSubjectsDialog(SqliteClass& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , ui(new Ui::SelectSubjectsDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    // Frameless and modal, but not above other programs' windows.
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, windowFlags());
    // A relative path, so the folder is made under the working directory of the process.
    m_downloadDir = QStringLiteral("IniFilePath");
    QDir().mkpath(m_downloadDir);
    ui->treeWidget->header()->hide();
    // By keys: ↑/↓ move along the subjects, →/← open and close a group,
    // Tab goes on to the row's buttons and Enter presses 下载/学习, or opens
    // and closes a group; Enter in the search box searches.
    ui->treeWidget->setFocusPolicy(Qt::StrongFocus);
    // Keys and focus changes arrive at the tree, but resizes of the visible area arrive at its
    // viewport, so both need the filter.
    ui->treeWidget->installEventFilter(this);
    connect(ui->treeWidget, &QTreeWidget::currentItemChanged, this, &SelectSubjectsDialog::updateRowTabStops);
    // What a row told goes with the focus.
    connect(ui->treeWidget, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem*, QTreeWidgetItem* previous) {
        if (previous)
            previous->setData(0, Qt::AccessibleDescriptionRole, QVariant());
    });
    // Rows of a large catalogue get their cells as they come into sight.
    connect(ui->treeWidget, &QTreeWidget::itemExpanded, this, &SelectSubjectsDialog::makeCellsInSight,
            Qt::QueuedConnection);
    connect(ui->treeWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SelectSubjectsDialog::makeCellsInSight);
    ui->treeWidget->viewport()->installEventFilter(this);
    ui->pushButton_searchsubject->setFocusPolicy(Qt::StrongFocus);
    connect(ui->lineEdit_subject, &QLineEdit::returnPressed, this,
            &SelectSubjectsDialog::on_pushButton_searchsubject_clicked);
    ui->tableWidget->horizontalHeader()->hide();
    ui->tableWidget->verticalHeader()->hide();
    ui->tableWidget->setFocusPolicy(Qt::NoFocus);
    // Tab goes along the found rows' buttons and out of the list again; the
    // table's own Tab moves between its cells, and it takes no focus.
    ui->tableWidget->setTabKeyNavigation(false);
    ui->label_title->setTextFormat(Qt::PlainText);
    ui->tabWidget->setAccessibleName(QStringLiteral("科目列表"));
}

SelectSubjectsDialog::~SelectSubjectsDialog()
{
    // A catalogue being parsed is waited for: its thread writes only its own
    // result, which goes with it.
    if (m_parser) {
        // Disconnected before the wait, so the handler that fills the tree cannot run for a dialog
        // being destroyed. After wait() has returned, the thread object can be deleted directly.
        m_parser->disconnect(this);
        m_parser->wait();
        delete m_parser;
    }
    // A transfer still running ends with the manager; its partial file goes.
    if (m_reply) {
        // abort() makes the reply emit finished(), which would call back into this half-destroyed
        // dialog if the connections were still there.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_file) {
        m_file->close();
        m_file->remove();
        delete m_file;
    }
    // The rows are item and cell widgets: the views delete them.
    clearSubjectTree();
    delete ui;
}

void SelectSubjectsDialog::setTitleText(const QString& text)
{
    ui->label_title->setText(text);
}

QString SelectSubjectsDialog::titleText() const
{
    return ui->label_title->text();
}

void SelectSubjectsDialog::setSkinColor(const QString& colour)
{
    // Rows take the stored colour in makeCell(), and those already made are not restyled here, so
    // the colour is to be set before the catalogue arrives. An invalid colour is kept too, but
    // leaves the button and the progress bar as they were.
    m_skinColor = colour;
    if (!SkinColor::isValid(colour))
        return;
    ui->pushButton_searchsubject->setStyleSheet(
        QStringLiteral("QPushButton{  background-color: rgba(%1);  border-top-right-radius:5px;   "
                       "border-bottom-right-radius:5px;  }QPushButton:hover{ background-color: rgba(%2);};")
            .arg(colour, SkinColor::hover(colour)));
    ui->progressBar->setStyleSheet(
        QStringLiteral("QProgressBar{ border:none; background-color: rgb(230, 230, 230); text-align:center;} "
                       "QProgressBar::chunk { background-color: rgba(%1);}").arg(colour));
}

// Mode 0 asks the server for the catalogue and ignores the link. Mode 1 skips the catalogue,
// shrinks the window to a progress display and downloads the package behind the link. Either way
// the download folder is emptied first, before a new file is put there.
void SelectSubjectsDialog::startSelectSubjects(const QString& link, int mode)
{
    m_startMode = mode;
    removeDownloadFiles(m_downloadDir);
    if (mode == 0) {
        const QString agentId = QString::number(PublicData::getPublicData()->agentId);
        startJsonRequest(ServiceHosts::url(ServiceHosts::Api, QLatin1String(RequestPaths::kCatalogue),
                                           {{QLatin1String(RequestFields::kAgentId), agentId},
                                            {QLatin1String(RequestFields::kClientType),
                                             QLatin1String(RequestFields::kSourceClient)}}));
    } else if (mode == 1) {
        ui->label_title->setText(QStringLiteral("正在下载科目请稍候..."));
        ui->widget_4->hide();
        setWindowTitle(QStringLiteral("正在下载科目"));
        resize(740, 100);
        downloadFile(link, kPackageMode);
    }
}

int SelectSubjectsDialog::removeDownloadFiles(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Goes through the entries by name and stops at the first that cannot be removed, leaving the
    // later ones in place and the reason in m_errorText. Paths containing ".txt" are passed over.
    for (const QFileInfo& entry : entries) {
        const QString path = entry.filePath();
        if (path.contains(QLatin1String(".txt")))
            continue;
        if (!QFile::remove(path)) {
            m_errorText = QStringLiteral("[error]:QFile::remove(%1)fail ").arg(path);
            return -1;
        }
    }
    return 0;
}

void SelectSubjectsDialog::startJsonRequest(const QUrl& url)
{
    QNetworkReply* reply = m_manager.get(QNetworkRequest(url));
    // Kept so that the destructor can abort a request still under way; httpJsonFinished() clears
    // it again.
    m_reply = reply;
    new DownloadWatch(reply, m_stallMs, kMaxCatalogueBytes);
    connect(reply, &QNetworkReply::finished, this, &SelectSubjectsDialog::httpJsonFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, &SelectSubjectsDialog::updateDataReadProgress);
}

void SelectSubjectsDialog::httpJsonFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    const DownloadWatch* watch = DownloadWatch::of(reply);
    // The watch may have ended the transfer for its own reasons, so its verdict, which also takes
    // the size of the body, goes before the reply's own error. Without a watch the reply's error
    // stands.
    const QNetworkReply::NetworkError error = watch ? watch->finishedError(body.size()) : reply->error();
    // Both tests are needed: a reply without a network error can still carry a status other than
    // 200, and its body is then not a catalogue to parse.
    if (error != QNetworkReply::NoError || status != 200) {
        qDebug() << "[Error:]" << "catalogue request failed:" << NetworkFailureText::logText(error, status);
        ui->label_title->setText(QStringLiteral("获取科目列表失败：") + NetworkFailureText::sentence(error, status));
    } else {
        parseSubjectJson(body);
    }
    // Deleted later because this slot runs inside the reply's own signal. m_reply is cleared only
    // while it still points to this reply, so that a newer request would keep its pointer.
    reply->deleteLater();
    if (m_reply == reply)
        m_reply = nullptr;
}

SelectSubjectCell* SelectSubjectsDialog::makeCell()
{
    // Made without a parent: the tree or table takes the cell over when it is set as an item or
    // cell widget, and a caller must place it there or it leaks.
    auto* cell = new SelectSubjectCell(m_store, nullptr);
    connect(cell, SIGNAL(sendDeleteSubject(QString)), this, SLOT(receiveDeleteSubject(QString)));
    connect(cell, SIGNAL(sendLocalSubject(bool,QString)), this, SLOT(receiveLocalSubject(bool,QString)));
    // Rows also emit this while setSubject() runs, before they are in the tree map or the table.
    // nameRow() then finds no place for the name, which is why both callers name the row again
    // once it is placed.
    connect(cell, &SelectSubjectCell::rowChanged, this, [this, cell] { nameRow(cell); });
    cell->setSkinColor(m_skinColor);
    return cell;
}

// Rows of the search result are not in the map and give null, which is how nameRow() and
// tellOnRow() tell them from rows of the tree.
QTreeWidgetItem* SelectSubjectsDialog::itemOf(const SelectSubjectCell* cell) const
{
    return m_rowItems.value(cell, nullptr);
}

void SelectSubjectsDialog::nameRow(SelectSubjectCell* cell)
{
    const QString name = cell->readerName();
    if (QTreeWidgetItem* item = itemOf(cell)) {
        // An unchanged name is not written again, which spares the tree a data change for nothing.
        if (item->data(0, Qt::AccessibleTextRole).toString() == name)
            return;
        item->setData(0, Qt::AccessibleTextRole, name);
        return;
    }
    QTableWidget* table = ui->tableWidget;
    // A search row is found by comparing widgets, as its row number is not stored; the search
    // limit keeps this loop short.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->cellWidget(row, 0) == cell) {
            AccessibleNames::nameCell(table, row, 0, name);
            return;
        }
    }
}

// Speaks a text where the reader is. A focused button inside the row gets it directly; a tree row
// gets it as its description, announced now or, if the focus is elsewhere, by focusCurrentRow()
// later; with a search row or no row at all, the dialog itself tells it.
void SelectSubjectsDialog::tellOnRow(SelectSubjectCell* cell, const QString& text)
{
    QTreeWidget* tree = ui->treeWidget;
    // A reader on the row's own button hears it there, also when the
    // focus comes back to this window.
    QWidget* focus = focusWidget();
    if (cell && focus && cell->isAncestorOf(focus))
        StatusAnnouncer::tell(focus, text);
    QTreeWidgetItem* item = cell ? itemOf(cell) : nullptr;
    if (!item) {
        StatusAnnouncer::tell(this, text);
        return;
    }
    // The reader is on the row, not on the list: the row tells it, as the
    // list tells a reader which row has the focus, now or when the focus
    // comes back from the question asked on the way.
    item->setData(0, Qt::AccessibleDescriptionRole, text);
    if (!tree->hasFocus() || tree->currentItem() != item) {
        // Told after the focus, on the row, when it comes back.
        m_untoldRow = cell;
        return;
    }
    m_untoldRow = nullptr;
    // The row in focus is named again, with its new name ("正在下载"), on
    // the object that then tells the text.
    CellAccessible::announce(tree, tree->currentIndex(), {QAccessible::Focus, QAccessible::DescriptionChanged});
}

void SelectSubjectsDialog::focusCurrentRow()
{
    QTreeWidget* tree = ui->treeWidget;
    QTreeWidgetItem* item = tree->currentItem();
    if (!tree->hasFocus() || !item)
        return;
    // After the list's own focus event, which names the list alone.
    const bool untold = m_untoldRow && itemOf(m_untoldRow) == item
        && !item->data(0, Qt::AccessibleDescriptionRole).toString().isEmpty();
    m_untoldRow = nullptr;
    if (untold)
        CellAccessible::announce(tree, tree->currentIndex(), {QAccessible::Focus, QAccessible::DescriptionChanged});
    else
        CellAccessible::announce(tree, tree->currentIndex(), {QAccessible::Focus});
}

void SelectSubjectsDialog::parseSubjectJson(const QByteArray& body)
{
    // A catalogue of megabytes takes its time to parse: the window keeps
    // answering meanwhile.
    struct Parsed
    {
        bool ok = false;
        QString error;
        QList<SubjectCatalogue::Category> categories;
        int dropped = 0;
    };
    // Shared by the thread and the finished handler, so it lives as long as either needs it. The
    // thread writes it and the handler reads it after the thread's work is done, so no lock is
    // needed. The thread does not touch the dialog.
    auto parsed = std::make_shared<Parsed>();
    m_parser = QThread::create([parsed, body] {
        parsed->ok = SubjectCatalogue::parse(body, parsed->categories, &parsed->error, kMaxRows, &parsed->dropped);
    });
    // With the dialog as context the handler runs on the dialog's thread, where widgets may be
    // built.
    connect(m_parser, &QThread::finished, this, [this, parsed] {
        m_parser->deleteLater();
        m_parser = nullptr;
        showCatalogue(parsed->ok, parsed->error, parsed->categories, parsed->dropped);
    });
    m_parser->start();
}

void SelectSubjectsDialog::showCatalogue(bool parsed, const QString& error,
                                         const QList<SubjectCatalogue::Category>& categories, int dropped)
{
    if (!parsed) {
        qDebug() << "[Error:]" << "subject catalogue:" << error;
        ui->label_title->setText(QStringLiteral("获取科目列表失败：")
                                 + NetworkFailureText::sentence(QNetworkReply::ProtocolFailure));
        return;
    }
    if (dropped > 0) {
        qDebug() << "[Error:]" << "subject catalogue cut after" << kMaxRows << "rows," << dropped << "left out";
        // Added to the title in place, so the heading stays and the note about the cut list
        // follows it.
        ui->label_title->setText(ui->label_title->text()
                                 + QStringLiteral("（科目列表过长，只列出前%1项）").arg(kMaxRows));
    }
    if (m_rowHeight == 0) {
        // Rows not made yet take the height their cells will have.
        SelectSubjectCell probe(m_store);
        m_rowHeight = probe.sizeHint().height();
    }
    // The items are built outside the tree and added in one call, which saves the view from
    // updating for each row.
    QList<QTreeWidgetItem*> top;
    for (const SubjectCatalogue::Category& category : categories) {
        auto* categoryItem = new QTreeWidgetItem;
        categoryItem->setText(0, category.name);
        top << categoryItem;
        for (const SubjectCatalogue::SubCategory& sub : category.subCategories) {
            auto* subItem = new QTreeWidgetItem(categoryItem);
            subItem->setText(0, sub.name);
            for (const SubjectCatalogue::Subject& subject : sub.subjects) {
                auto* item = new QTreeWidgetItem(subItem);
                // The index is taken before the subject is appended, so it is the subject's own
                // position: after a group of three subjects, the next group's first gets 3.
                // Category rows carry no index, and that is how cellFor() knows them.
                item->setData(0, Qt::UserRole, m_subjects.size());
                item->setSizeHint(0, QSize(0, m_rowHeight));
                m_subjects << subject;
            }
        }
    }
    ui->treeWidget->addTopLevelItems(top);
    makeCellsInSight();
    // New cells start with their buttons open to Tab, so the stops are set once the cells are
    // there.
    updateRowTabStops();
    // A request made before the catalogue arrived was only remembered; now it can be carried out.
    if (!m_againFolder.isEmpty())
        downloadAgain(m_againFolder);
}

// Finds the subject by its canonical folder, opens the groups above it, makes it current and
// presses its button as a user would. Called before the catalogue is there, it stores the folder
// and returns, and showCatalogue() calls it again. Of several rows with the same folder the first
// in tree order is taken.
void SelectSubjectsDialog::downloadAgain(const QString& folder)
{
    // `folder` may be m_againFolder itself, which is cleared below.
    const QString wanted = SubjectFolders::canonical(folder);
    m_againFolder = folder;
    // Done once the catalogue is there.
    if (m_subjects.isEmpty())
        return;
    m_againFolder.clear();
    for (QTreeWidgetItemIterator it(ui->treeWidget); *it; ++it) {
        const QVariant index = (*it)->data(0, Qt::UserRole);
        if (!index.isValid() || SubjectFolders::canonical(m_subjects.at(index.toInt()).folder) != wanted)
            continue;
        QTreeWidgetItem* item = *it;
        for (QTreeWidgetItem* above = item->parent(); above; above = above->parent())
            above->setExpanded(true);
        ui->treeWidget->setCurrentItem(item);
        ui->treeWidget->scrollToItem(item);
        // In a large catalogue the row may have had no cell until now, so it is made here before
        // its button is pressed.
        if (SelectSubjectCell* cell = cellFor(item)) {
            updateRowTabStops();
            cell->pressButton();
        }
        return;
    }
    ui->label_title->setText(QStringLiteral("科目列表中没有找到该科目，无法重新下载。请选择其他科目。"));
}

// Gives the row's widget, making it on the first call and returning the same one afterwards. Null
// means a category row or an index outside m_subjects. Whether the subject counts as installed is
// read from the disk at this moment: its folder exists or not.
SelectSubjectCell* SelectSubjectsDialog::cellFor(QTreeWidgetItem* item)
{
    const QVariant index = item->data(0, Qt::UserRole);
    if (!index.isValid() || index.toInt() < 0 || index.toInt() >= m_subjects.size())
        return nullptr;
    if (auto* made = qobject_cast<SelectSubjectCell*>(ui->treeWidget->itemWidget(item, 0)))
        return made;
    const SubjectCatalogue::Subject& subject = m_subjects.at(index.toInt());
    SelectSubjectCell* cell = makeCell();
    cell->subCategoryName = subject.subCategoryName;
    cell->categoryName = subject.categoryName;
    cell->setSubject(subject.folder, subject.name, subject.link, QFileInfo::exists(subject.folder));
    m_subjectCells << cell;
    ui->treeWidget->setItemWidget(item, 0, cell);
    // The row must be in the map before nameRow() is called, or the name would be looked for in
    // the search table.
    m_rowItems.insert(cell, item);
    nameRow(cell);
    return cell;
}

void SelectSubjectsDialog::makeCellsInSight()
{
    QTreeWidget* tree = ui->treeWidget;
    // A small catalogue gets all its cells here, including rows in closed groups; calling again is
    // cheap, as cellFor() returns those already made.
    if (m_subjects.size() <= kCellsAtOnce) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            cellFor(*it);
        return;
    }
    // One widget per subject would take minutes for a large catalogue: only
    // the rows in sight get theirs.
    const int bottom = tree->viewport()->height();
    QTreeWidgetItem* item = tree->itemAt(QPoint(0, 0));
    bool made = false;
    // Walks down from the row at the top edge until one starts below the viewport. With a height
    // of 300 and rows of 40 from 0, the row starting at 280 still gets a cell and the one at 320
    // ends the loop. In an empty tree there is no first item and nothing happens.
    while (item && tree->visualItemRect(item).top() <= bottom) {
        // Asked before cellFor(), which would itself make the widget; only new cells make it
        // necessary to set the Tab stops again.
        const bool had = tree->itemWidget(item, 0);
        made = cellFor(item) && !had ? true : made;
        item = tree->itemBelow(item);
    }
    if (made)
        updateRowTabStops();
}

void SelectSubjectsDialog::clearSubjectTree()
{
    // Deleting a top-level item deletes its children with it. The lists are emptied along with the
    // tree, since the cells they point to go with the items and the items' indexes refer to
    // m_subjects.
    while (QTreeWidgetItem* item = ui->treeWidget->takeTopLevelItem(0))
        delete item;
    m_subjectCells.clear();
    m_rowItems.clear();
    m_subjects.clear();
}

// Leaves only the current row's buttons in the Tab order, so that Tab leaves the list after one
// row instead of passing through all subjects. Without a current row, or on a category, no cell
// matches and all are taken out.
void SelectSubjectsDialog::updateRowTabStops()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    QWidget* currentCell = current ? ui->treeWidget->itemWidget(current, 0) : nullptr;
    for (SelectSubjectCell* cell : qAsConst(m_subjectCells))
        cell->setTabStop(cell == currentCell);
}

void SelectSubjectsDialog::on_pushButton_searchsubject_clicked()
{
    ui->tableWidget->clear();
    // Dropping the rows also drops their cell widgets, so the pointers in m_searchCells are
    // cleared with them.
    ui->tableWidget->setRowCount(0);
    m_searchCells.clear();
    ui->tableWidget->setColumnCount(1);
    ui->tableWidget->horizontalHeader()->setStretchLastSection(true);
    // Outer blanks are cut and inner runs become one space. An empty keyword is contained in each
    // name, so it lists the subjects from the start up to the limit.
    const QString keyword = ui->lineEdit_subject->text().simplified();
    int found = 0;
    for (const SubjectCatalogue::Subject& subject : qAsConst(m_subjects)) {
        if (!subject.name.contains(keyword, Qt::CaseSensitive))
            continue;
        // Counting goes on past the limit without making rows, so the closing line can say how
        // many are left: with a limit of 100 and 130 matches it would say 30.
        if (++found > kMaxFound)
            continue;
        SelectSubjectCell* cell = makeCell();
        cell->categoryName = subject.categoryName;
        cell->subCategoryName = subject.subCategoryName;
        cell->setSubject(subject.folder, subject.name, subject.link, QFileInfo::exists(subject.folder));
        // Set after setSubject(), which puts the bare name in the label.
        cell->setLabelText(subject.categoryName + QStringLiteral("->") + subject.subCategoryName + QStringLiteral("->")
                           + subject.name);
        const int at = ui->tableWidget->rowCount();
        ui->tableWidget->insertRow(at);
        ui->tableWidget->setCellWidget(at, 0, cell);
        m_searchCells << cell;
        nameRow(cell);
    }
    if (found > kMaxFound) {
        // The rest are named by a narrower keyword.
        const int at = ui->tableWidget->rowCount();
        ui->tableWidget->insertRow(at);
        auto* more = new QTableWidgetItem(
            QStringLiteral("另有%1个科目符合，请输入更完整的名称缩小范围。").arg(found - kMaxFound));
        // Enabled but neither selectable nor editable, as the line is a note and not a subject.
        more->setFlags(Qt::ItemIsEnabled);
        ui->tableWidget->setItem(at, 0, more);
    }
}

void SelectSubjectsDialog::on_treeWidget_clicked(const QModelIndex&)
{
    QTreeWidgetItem* item = ui->treeWidget->currentItem();
    if (item)
        item->setExpanded(!item->isExpanded());
}

// Takes a row's request and refuses it while a download runs, while an exam room's question is
// open, or when the download is bound to fail. A row asking for a download has already changed its
// caption to "正在下载", so a refusal puts the caption back; a request to study left it unchanged.
void SelectSubjectsDialog::receiveLocalSubject(bool installed, QString text)
{
    auto* cell = qobject_cast<SelectSubjectCell*>(sender());
    if (m_downloading) {
        if (cell && !installed)
            cell->resetButton();
        MyMessageBox::tell(this, QStringLiteral("提示"), QStringLiteral("操作还未完成,请等待."), m_skinColor);
        return;
    }
    if (ReplacingStep::askingAgain(this)) {
        // A room's question is up for a row: it is answered first.
        if (cell && !installed && cell != m_askingRow)
            cell->resetButton();
        return;
    }
    // A download bound to fail says so at once.
    const QString failure = installed ? QString() : foreseenFailure(text);
    if (!failure.isEmpty()) {
        if (cell)
            cell->resetButton();
        ui->label_title->setText(failure);
        tellOnRow(cell, failure);
        return;
    }
    openOrDownload(cell, installed, text);
}

void SelectSubjectsDialog::switchTo(SelectSubjectCell* cell, const QString& folder, const QString& news)
{
    // The subject opened takes the bank from under an exam room: the room
    // asks now, once the subject is on disk, and the row waits for it.
    QPointer<SelectSubjectCell> row = cell;
    m_askingRow = cell;
    ReplacingStep::ready(
        this,
        [this, folder, news] {
            m_askingRow = nullptr;
            // Stored before the signal, so that whoever opens the subject on receiving it already
            // finds the news.
            PublicData::getPublicData()->subjectNews = news;
            emit sendCurrentDBPath(folder);
        },
        [this, row, folder](const QString& why) {
            m_askingRow = nullptr;
            // A subject downloaded stays, offered for 学习.
            refreshRows(row ? row->folder() : folder);
            if (row)
                row->resetButton();
            ui->label_title->setText(why);
            tellOnRow(row, why);
            // The row tells a reader on the list; one on the row's button
            // hears it there once the focus is back.
            QWidget* focus = focusWidget();
            if (row && focus && row->isAncestorOf(focus))
                ExamRooms::tellStayed(focus, why);
        });
}

// Returns the sentence to show, or an empty string when nothing speaks against the download. The
// link must yield both a package file name and a subject folder after changedLink(). Just the link
// is known here, not the size of the package, so the space test asks for an amount of 1 and a
// later shortage is still possible.
QString SelectSubjectsDialog::foreseenFailure(const QString& link) const
{
    const QString address = SubjectCatalogue::changedLink(link);
    if (SubjectCatalogue::packageFileName(address).isEmpty() || SubjectCatalogue::subjectFolder(address).isEmpty())
        return QStringLiteral("科目下载地址无效.");
    if (FreeSpace::lacks(m_downloadDir, 1))
        return noRoomText();
    return QString();
}

QString SelectSubjectsDialog::noRoomText()
{
    return QStringLiteral("下载科目失败：%1，请释放磁盘空间后重试。").arg(DiskFull::words());
}

void SelectSubjectsDialog::openOrDownload(SelectSubjectCell* cell, bool installed, const QString& text)
{
    if (installed) {
        switchTo(cell, text, cell ? SubjectRowReading::opened(cell->name(), false) : QString());
        return;
    }
    // Remembered for the time of the transfer. It is null when no row asked, and the row is then
    // not told anything either.
    m_requestingCell = cell;
    if (cell)
        tellOnRow(cell, SubjectRowReading::downloading(cell->name()));
    downloadFile(text, kPackageMode);
}

void SelectSubjectsDialog::receiveDeleteSubject(QString folder)
{
    auto* cell = qobject_cast<SelectSubjectCell*>(sender());
    bool removed = false;
    // Data/DBPath's subject may go only when its bank cannot be opened.
    const bool configured = SubjectFolders::isConfigured(folder);
    if (SubjectFolders::isInUse(m_store, folder)) {
        MyMessageBox::tell(this, QStringLiteral("警告"), QStringLiteral("不能删除正在使用的科目."), m_skinColor);
    } else if (!SubjectFolders::remove(m_store, folder)) {
        qDebug() << "[Error:]" << "subject folder not removed:" << folder;
    } else if (configured) {
        // The program goes on with a bank that is there, never with a
        // folder that is gone (which a later start would have to fill).
        const QString next = SubjectFolders::goOnWith();
        if (!next.isEmpty()) {
            // The deleted subject's rows are brought up to date before the switch, which is given
            // no row and no news, as the next subject was not chosen by the user.
            refreshRows(folder);
            switchTo(nullptr, next, QString());
            return;
        }
        ui->label_title->setText(QStringLiteral("科目已删除，本机没有其他可以使用的题库，请下载一个科目。"));
        removed = true;
    } else {
        removed = true;
    }
    // Reached after a refusal or a failure as well: the row hid its delete button when the user
    // confirmed, and setSubject() shows it again if the folder still exists.
    refreshRows(folder);
    if (removed && cell)
        tellOnRow(cell, SubjectRowReading::deleted(cell->name()));
}

void SelectSubjectsDialog::refreshRows(const QString& folder)
{
    // Read from the disk and not passed in, so the same call serves a deletion, a failed one and a
    // finished download. A subject can stand in the tree and in the search result at once, hence
    // both loops.
    const bool installed = QFileInfo::exists(folder);
    for (SelectSubjectCell* cell : qAsConst(m_subjectCells)) {
        if (cell->folder() == folder)
            cell->setSubject(cell->folder(), cell->name(), cell->link(), installed);
    }
    for (SelectSubjectCell* cell : qAsConst(m_searchCells)) {
        if (cell->folder() != folder)
            continue;
        cell->setSubject(cell->folder(), cell->name(), cell->link(), installed);
        // setSubject() has just put the bare name in the label, so the category path of a search
        // row is built again.
        cell->setLabelText(cell->categoryName + QStringLiteral("->") + cell->subCategoryName + QStringLiteral("->") + cell->name());
    }
}

void SelectSubjectsDialog::on_pushButton_exit_clicked()
{
    if (!m_downloading) {
        close();
        return;
    }
    auto* dialog = new ChoiceDialog(nullptr);
    m_exitDialog = dialog;
    connect(dialog, SIGNAL(sendOk()), this, SLOT(receiveChoiceDialogExitOk()));
    dialog->setMessage(QStringLiteral("正在下载科目...您确定退出吗？"));
    dialog->setSkinColor(m_skinColor);
    WindowPlacement::place(dialog, this);
    dialog->show();
}

void SelectSubjectsDialog::receiveChoiceDialogExitOk()
{
    // Closing deletes the dialog, and its destructor aborts the transfer and removes the partial
    // file.
    close();
}

bool SelectSubjectsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the viewport has handled it; the queued call runs
    // afterwards.
    if (watched == ui->treeWidget->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &SelectSubjectsDialog::makeCellsInSight, Qt::QueuedConnection);
    // Queued for the same reason: the row is to be announced after the list has handled its focus
    // event, or the list's own name would come last.
    if (watched == ui->treeWidget && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &SelectSubjectsDialog::focusCurrentRow, Qt::QueuedConnection);
    if (watched == ui->treeWidget && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        QTreeWidgetItem* item = ui->treeWidget->currentItem();
        auto* cell = item ? qobject_cast<SelectSubjectCell*>(ui->treeWidget->itemWidget(item, 0)) : nullptr;
        // The keypad flag is ignored, so Enter on the number pad counts as plain. With Shift, Ctrl
        // or Alt the key goes on to the tree.
        const bool plain = (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // On a category row there is no cell, so Tab falls through and leaves the list in the
        // usual way.
        if (plain && press->key() == Qt::Key_Tab && cell) {
            cell->focusButton();
            return true;
        }
        if (plain && press->key() == Qt::Key_Delete && cell) {
            // The key is consumed even when the row offers no deletion, so it does not travel on
            // to the tree.
            cell->pressDelete();
            return true;
        }
        if (plain && (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) && item) {
            // A subject row without a cell falls to the other branch, where expanding changes
            // nothing to be seen, as it has no children.
            if (cell)
                cell->pressButton();
            else
                item->setExpanded(!item->isExpanded());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

