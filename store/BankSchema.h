#pragma once

#include <QString>

// Names, codes and text formats of the question-bank file, in one place.
// Tables read with "select *" are taken by column position, so the column
// orders noted here are part of the file format.
namespace BankSchema {

inline const QString kBankFileName = QStringLiteral("MedicalDB.db");
inline const QString kBackupFileName = QStringLiteral("BKMedicalDB.db");
inline const QString kImagesFolder = QStringLiteral("images");
inline const QString kDefaultDataFolder = QStringLiteral("./data");

// Tables.
inline const QString tCate = QStringLiteral("tCate");             // cateId, cateName, faId, ..., ord, choose; column 8 read by position
inline const QString tCateList = QStringLiteral("tCateList");     // cateListId, cateId, queTypeId, publicQueText, ord
inline const QString tQue = QStringLiteral("tQue");               // queId first; position of later columns matters to the upgrade
inline const QString tQueOpt = QStringLiteral("tQueOpt");         // queId, optId, optName, optText
inline const QString tQueType = QStringLiteral("tQueType");       // queTypeId, queTypeName, memo, int, int, exam_count
inline const QString examOutline = QStringLiteral("examOutline"); // id, label, text, ..., content
inline const QString ytCate = QStringLiteral("ytCate");           // cateId, cateName, faId, ord, H_type
inline const QString ytCateList = QStringLiteral("ytCateList");   // cateListId, cateId, queTypeId, publicQueText
inline const QString ytQue = QStringLiteral("ytQue");             // as tQue
inline const QString ytQueOpt = QStringLiteral("ytQueOpt");       // as tQueOpt
inline const QString tQueLog = QStringLiteral("tQueLog");         // lsh, queId, type, userStatus, userAnswer, userTime, userNote, userFav
inline const QString ConfigTable = QStringLiteral("ConfigTable"); // Key, V1, V2, V3, V4, V5
inline const QString sysConfig = QStringLiteral("sysConfig");     // key, value, memo
inline const QString sqliteMaster = QStringLiteral("sqlite_master");
inline const QString sqliteSequence = QStringLiteral("sqlite_sequence");

// The questions a student has: every question not deleted. The home page's
// 总题数 and what a server says it publishes are this count.
inline const char kQuestionCountSql[] = "select count(queId) from tQue where IsDel != '1'";

// userStatus of tQue, ytQue and tQueLog.
inline const QString kStatusNotAnswered = QStringLiteral("0");
inline const QString kStatusShown = QStringLiteral("1");
inline const QString kStatusWrong = QStringLiteral("2");
inline const QString kStatusRight = QStringLiteral("3");
enum AnswerStatus { NotAnswered = 0, Shown = 1, Wrong = 2, Right = 3 };

// IsDel: '1' deleted, anything else present.
inline const QString kDeleted = QStringLiteral("1");
// userFav.
inline const QString kFavourite = QStringLiteral("1");
inline const QString kNotFavourite = QStringLiteral("0");
// tCate.choose: taking part in the mock exam.
inline const QString kChooseNone = QStringLiteral("0");
inline const QString kChooseAll = QStringLiteral("1");
inline const QString kChoosePart = QStringLiteral("2");

// type of tQueLog rows.
inline const QString kLogAnswer = QStringLiteral("001");
inline const QString kLogFeedback = QStringLiteral("002");
inline const QString kLogErrorReport = QStringLiteral("003");
inline const QString kLogNote = QStringLiteral("004");
inline const QString kLogFavourite = QStringLiteral("005");

// Time formats (local time), written and read through QLocale::c(): Qt 5's
// QDateTime::toString(format) writes the system locale's digits (Arabic or
// Persian ones under ar_EG or fa_IR), which no reader takes back.
inline const QString kAnswerTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"); // userTime of questions and rows 001/004/005
inline const QString kRecordTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");     // rows 002, exam records
inline const QString kExamDateFormat = QStringLiteral("yyyy-MM-dd");                 // the ExamTime row

// ConfigTable keys and exam-record kinds.
inline const QString kExamTimeKey = QStringLiteral("ExamTime");
inline const QString kRecordKindDialogue = QStringLiteral("0");
inline const QString kRecordKindMock = QStringLiteral("1");

// sysConfig keys.
inline const QString kSysTypeISN = QStringLiteral("sysTypeISN");
inline const QString kSysTypeGoods = QStringLiteral("sysTypeGoods");
inline const QString kSysKeMu = QStringLiteral("sysKeMu");
inline const QString kSysDataSynchronization = QStringLiteral("sysDataSynchronization");
// The highest question number a bank of this lineage ever gave, so that a
// removed question's number is never given to another (import, publishing).
inline const QString kSysQueNumberTop = QStringLiteral("sysQueNumberTop");
// The highest number given before the import that made the bank: the
// numbers above it are new in this bank.
inline const QString kSysQueNumberBase = QStringLiteral("sysQueNumberBase");
// The highest number of the bank the import carried the numbers from, 0
// when it named none: a refusal says which of the two went wrong.
inline const QString kSysQueNumberFrom = QStringLiteral("sysQueNumberFrom");

// Question type ids.
enum QuestionTypeId {
    TypeA1 = 1,
    TypeA2 = 2,
    TypeA3 = 3,        // shared stem, group type
    TypeA4 = 4,        // case analysis, group type
    TypeX = 6,         // multiple choice
    TypeB1 = 7,        // shared options, group type
    TypeFillIn = 10,
    TypeTrueFalse = 11,
    TypeText12 = 12,
    TypeText14 = 14,
    TypeFillIn15 = 15, // no cell
    TypeText16 = 16,
};

// Answer modes of a group (MainQuestion::setQueType).
enum AnswerMode { AnswerSingle = 0, AnswerMultiple = 1, AnswerFillIn = 3 };

} // namespace BankSchema
