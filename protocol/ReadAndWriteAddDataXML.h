#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include "AddDataItem.h"

class QDomDocument;
class QDomElement;
class SyncTableData;
struct SyncRow;

// The synchronisation document: journal rows exchanged with the record
// server as XML, the same format in both directions:
//
//   <root>
//    <Table Table_Name="tQueLog">
//     <TableDataList id="lsh">
//      <queId/> <type/> <userStatus/> <userAnswer/> <userTimer/> <userNote/> <userFav/>
//
// Also reads and writes the "AddData" list file. Results are 0 or -1; the
// text of the last failure is kept for getErrorText().
class ReadAndWriteAddDataXML : public QObject
{
    Q_OBJECT

public:
    explicit ReadAndWriteAddDataXML(QObject* parent = nullptr);

    // Builds the document of `entries` and keeps its text (getXmlData).
    // The name only has to be non-empty: nothing is written to a file.
    int buildSyncXml(const QString& fileName, const QList<SyncTableData*>& entries);
    void writeSyncXml(QDomDocument& document, const QList<SyncTableData*>& entries);
    static void appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag,
                                  const QString& text);
    QString getXmlData() const;

    // Appends one entry per "Table" of the document to `entries` (which
    // keeps what it held); on -1 the list is unchanged.
    int parseSyncXml(const QString& text, QList<SyncTableData*>& entries);
    void readSyncTables(const QDomElement& root, QList<SyncTableData*>& entries);

    QString getErrorText() const;
    QString getSpareText() const;
    void setSpareText(const QString& text);

    int writeAddDataFile(const QString& fileName, const QList<AddDataItem>& items);
    int readAddDataFile(const QString& fileName, QList<AddDataItem>& items);
    void writeAddDataXml(QDomDocument& document, const QList<AddDataItem>& items);
    void readAddDataItems(const QDomElement& root, QList<AddDataItem>& items);

    static const char* const kTimeFormat;

    // How userTimer texts become date-times. The program reads them in its
    // own local time. A server only passes them on: it reads them as UTC,
    // which needs no time-zone lookup (a global lock and a file check per
    // call) and gives the text back unchanged even for a time that a
    // summer-time change skips in the server's zone.
    void setTimerSpec(Qt::TimeSpec spec);
    static QDateTime timerFromText(const QString& text, Qt::TimeSpec spec);
    // kTimeFormat's text of a valid `time`, written digit by digit: a
    // server writes one for every row it takes or sends, and QLocale's
    // formatting cost more than the row's other fields together.
    static QString timerText(const QDateTime& time);
    // One field of a row by its element's name, as both readers take it;
    // an unknown name changes nothing.
    static void setRowField(SyncRow& row, const QString& tag, const QString& value, Qt::TimeSpec spec);

private:
    Qt::TimeSpec m_timerSpec = Qt::LocalTime;
    QString m_spareText;
    QString m_errorText;
    QString m_addDataTag;
    QString m_isUrl;
    QString m_id;
    QString m_urlPath;
    QString m_addIconPath;
    QString m_addName;
    QString m_addLoadPath;
    QString m_addType;
    QString m_xmlData;
};
