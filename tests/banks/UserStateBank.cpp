/*
 * Makes a bank whose rows carry user state: answers, notes, favourites, deleted questions and
 * logged exams. create() runs schema(), then rows(), then the test's own statements on one
 * connection, so each step can rely on the one before. The rows are chosen to differ in awkward
 * ways, such as ids against sort order, NULL against empty text and groups without a live
 * question, so a changed row can alter what several queries return.
 */
#include "UserStateBank.h"

#include "BankFixture.h"

#include <QDir>

namespace UserStateBank {

QStringList schema()
{
    // The tables are created without "if not exists", so running this on a file that already has
    // them fails at the first one.
    return {
        QStringLiteral("CREATE TABLE tCate (cateId INTEGER PRIMARY KEY, cateName TEXT NOT NULL, faId INTEGER NOT NULL DEFAULT 0, "
                       "ord INTEGER NOT NULL DEFAULT 0, choose TEXT DEFAULT '0', cateLevel INTEGER, memo TEXT, verNo TEXT, "
                       "cateCode TEXT)"),
        QStringLiteral("CREATE TABLE tCateList (cateListId INTEGER PRIMARY KEY, cateId INTEGER NOT NULL, queTypeId INTEGER NOT NULL, "
                       "publicQueText TEXT DEFAULT '', ord INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE tQue (queId INTEGER PRIMARY KEY, cateListId INTEGER NOT NULL, queText TEXT, answer TEXT, "
                       "prompt TEXT DEFAULT '', IsDel TEXT DEFAULT '0', ord INTEGER NOT NULL DEFAULT 0, difficulty INTEGER DEFAULT 1, "
                       "keyPoint TEXT DEFAULT '', userStatus TEXT DEFAULT '0', userAnswer TEXT, userTime TEXT, userNote TEXT, "
                       "userFav TEXT DEFAULT '0')"),
        QStringLiteral("CREATE TABLE tQueOpt (queId INTEGER NOT NULL, optId INTEGER PRIMARY KEY, optName TEXT NOT NULL, optText TEXT)"),
        QStringLiteral("CREATE TABLE tQueType (queTypeId INTEGER PRIMARY KEY, queTypeName TEXT NOT NULL, memo TEXT, "
                       "sortNo INTEGER DEFAULT 0, groupFlag INTEGER DEFAULT 0, exam_count INTEGER DEFAULT 0)"),
        QStringLiteral("CREATE TABLE examOutline (id TEXT PRIMARY KEY, title TEXT NOT NULL, requirement TEXT DEFAULT '', "
                       "content TEXT DEFAULT '')"),
        QStringLiteral("CREATE TABLE ytCate (cateId INTEGER PRIMARY KEY, cateName TEXT NOT NULL, faId INTEGER NOT NULL DEFAULT 0, "
                       "ord INTEGER NOT NULL DEFAULT 0, H_type TEXT DEFAULT '0')"),
        QStringLiteral("CREATE TABLE tQueLog (lsh INTEGER PRIMARY KEY AUTOINCREMENT, queId INTEGER, type TEXT, userStatus TEXT, "
                       "userAnswer TEXT, userTime TEXT, userNote TEXT, userFav TEXT)"),
        QStringLiteral("CREATE TABLE ConfigTable (Key TEXT, V1 TEXT, V2 TEXT, V3 TEXT, V4 TEXT, V5 TEXT)"),
        QStringLiteral("CREATE TABLE sysConfig (key TEXT, value TEXT, memo TEXT)"),
    };
}

QStringList rows()
{
    QStringList r;
    // Type 9 is left out here, though group 1004 below uses it.
    r << QStringLiteral("insert into tQueType values (1, 'A1型题', '单句型最佳选择题', 0, 0, 40), (2, 'A2型题', '病例摘要型', 0, 0, 30), "
                        "(3, 'A3型题', '病例组型', 0, 1, 10), (4, 'A4型题', '病例串型', 0, 1, 10), (6, 'X型题', '多项选择题', 0, 0, 5), "
                        "(7, 'B1型题', '标准配伍题', 0, 1, 5), (11, '判断题', '判断正误', 0, 0, 5)");
    // Three levels linked by faId: 1 holds 10 and 11, 10 holds 101, 100 and 102, and 11 holds 110.
    // Section 101 sorts before 100 by ord but after it by id, so the two orders can be told apart.
    // Section 102 has no groups.
    r << QStringLiteral("insert into tCate (cateId, cateName, faId, ord, choose) values "
                        "(1, '内科学', 0, 1, '1'), (2, '外科学', 0, 2, '0'), (10, '第一章 心血管', 1, 1, '2'), "
                        "(11, '第二章 呼吸', 1, 2, '0'), (101, '第一节 高血压', 10, 1, '1'), (100, '第二节 冠心病', 10, 2, '0'), "
                        "(102, '第三节 空节', 10, 3, '0'), (110, '第一节 肺炎', 11, 1, '1')");
    // In section 101 group 1000 comes third by ord, though its id is the lowest.
    r << QStringLiteral("insert into tCateList values (1001, 101, 3, '共用题干：患者，男，60岁。', 1), (1002, 101, 1, '', 2), "
                        "(1000, 101, 1, '', 3), (1003, 101, 7, '', 4), (1004, 101, 9, '', 5), (1005, 101, 1, '', 6), "
                        "(2000, 100, 4, '病例：患者，女，45岁。', 1), (2001, 100, 6, '', 2), (2002, 100, 1, '', 3), "
                        "(3000, 110, 2, '', 1), (3001, 110, 11, '', 2)");
    // queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus, userAnswer, userTime, userNote, userFav
    const QString q = QStringLiteral("insert into tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus, "
                                     "userAnswer, userTime, userNote, userFav) values ");
    // The shared prefix names its columns, so difficulty and keyPoint keep their defaults. By ord
    // this question comes after question 3 of the same group. Among questions not deleted, 1, 5
    // and 30 are favourites, 4 and 30 have notes, and 4, 6 and 30 have status '2'.
    r << q + QStringLiteral("(1, 1001, '最可能的诊断是', 'A', '解析一', '0', 2, '0', '', '', '', '1')");
    // Deleted, yet with a status, a note, a favourite mark and the word 高血压: a query that forgets
    // IsDel returns one row too many.
    r << q + QStringLiteral("(2, 1001, '高血压：已删除的题', 'C', '解析二', '1', 3, '2', 'C', '2024-03-05 00:00:00:000', '删除的笔记', '1')");
    // Has a status and a time but an empty answer.
    r << q + QStringLiteral("(3, 1001, '患者的首选检查是', 'B', '解析三', '0', 1, '1', '', '2024-02-28 08:00:00:000', '', '0')");
    r << q + QStringLiteral("(4, 1002, '高血压危象的处理', 'B', '解析四', '0', 1, '2', 'C', '2024-03-02 09:00:00:500', '笔记四', '0')");
    r << q + QStringLiteral("(5, 1000, '高血压的诊断标准', 'A', '解析五', '0', 1, '3', 'A', '2024-03-01 10:00:00:000', '', '1')");
    r << q + QStringLiteral("(6, 1003, '属于β受体阻滞剂的是', 'A', '解析六', '0', 1, '2', 'D', '2024-03-03 07:00:00:000', '', '0')");
    // NULL in the answer, time and note, where other unanswered questions have empty text; a
    // comparison with '' does not match NULL.
    r << q + QStringLiteral("(7, 1003, '属于钙通道阻滞剂的是', 'B', '解析七', '0', 2, '0', NULL, NULL, NULL, '0')");
    // Its group has the type without a row in tQueType, so an inner join on the types loses this
    // question.
    r << q + QStringLiteral("(8, 1004, '类型缺失的题目', 'A', '解析八', '0', 1, '3', 'A', '2024-01-01 00:00:00:000', '', '0')");
    // The sole question of group 1005, so that group has nothing left once deleted questions are
    // filtered out.
    r << q + QStringLiteral("(9, 1005, '整组删除的题目', 'A', '解析九', '1', 1, '0', '', '', '', '0')");
    // The doubled quote stores "it's". The % and _ are wildcards in LIKE: an unescaped search for
    // "50%2" would also find "50 and 2", while an escaped one finds just this text.
    r << q + QStringLiteral("(20, 2000, 'it''s 50%2 case_x 首选治疗', 'A', '解析二十', '0', 1, '3', 'A', '2024-04-01 12:00:00:123', '', '0')");
    r << q + QStringLiteral("(21, 2000, '病情加重时应', 'ABD', '解析二十一', '0', 2, '0', '', '', '', '0')");
    r << q + QStringLiteral("(22, 2001, '冠心病的危险因素有', 'AC', '解析二十二', '0', 1, '0', '', '', '', '0')");
    // Has the latest time of all, 2024-05-01, but is deleted; the latest among the others is
    // question 20 with 2024-04-01.
    r << q + QStringLiteral("(23, 2002, '已删除的冠心病题', 'A', '解析二十三', '1', 1, '3', 'A', '2024-05-01 00:00:00:000', '', '0')");
    r << q + QStringLiteral("(30, 3000, '肺炎链球菌肺炎的首选药物', 'A', '解析三十', '0', 1, '2', 'B', '2023-12-01 00:00:00:000', '笔记三十', '1')");
    r << q + QStringLiteral("(31, 3001, '肺炎一定伴有发热', 'B', '解析三十一', '0', 1, '0', '', '', '', '0')");
    // Values are queId, optId, optName, optText. Questions 8, 9 and 23 get no options.
    r << QStringLiteral("insert into tQueOpt values (5, 51, 'A', '收缩压≥140'), (5, 52, 'B', '收缩压≥120'), "
                        "(4, 41, 'A', '口服'), (4, 42, 'B', '静脉降压'), (4, 43, 'C', '观察'), "
                        "(3, 31, 'A', '心电图'), (3, 32, 'B', '超声'), (1, 11, 'A', '高血压'), (1, 12, 'B', '低血压'), "
                        "(2, 21, 'A', '甲'), (6, 61, 'A', '美托洛尔'), (6, 62, 'B', '氨氯地平'), (7, 71, 'A', '美托洛尔'), "
                        "(7, 72, 'B', '氨氯地平'), (20, 201, 'A', '甲'), (21, 211, 'A', '甲'), (22, 221, 'A', '甲'), "
                        "(30, 301, 'A', '青霉素'), (31, 311, 'A', '正确'), (31, 312, 'B', '错误')");
    // The id holds the tree: three digits at the top and two more per level, so '0010101' lies
    // under '00101', which lies under '001'.
    r << QStringLiteral("insert into examOutline values ('001', '内科学', '', '<p>内科</p>'), ('00101', '心血管', '', '<p>心血管</p>'), "
                        "('0010101', '高血压', '掌握', '<p>高血压要点</p>'), ('0010102', '冠心病', '熟悉', '<p>冠心病要点</p>'), "
                        "('00102', '呼吸', '', '<p>呼吸</p>'), ('002', '外科学', '', '<p>外科</p>'), ('00201', '总论', '', '<p>总论</p>')");
    // By ord the sequence is 2, 1, 3, unlike the ids.
    r << QStringLiteral("insert into ytCate values (1, '预测卷一', 0, 2, '1'), (2, '预测卷二', 0, 1, '2'), (3, '预测卷三', 0, 3, '1')");
    // 'sysEmpty' is present with an empty value, which differs from a key that has no row.
    r << QStringLiteral("insert into sysConfig values ('sysTypeISN', 'ISN-01', '内科主治医师'), ('sysTypeGoods', '30', ''), "
                        "('sysKeMu', '301', ''), ('sysEmpty', '', '')");
    // A named key shares the table with the numbered rows 1 to 3, so a reader has to tell them
    // apart by Key.
    r << QStringLiteral("insert into ConfigTable values ('ExamTime', '2024-06-01', '', '', '', ''), "
                        "('1', '2024-01-01 10:00:00', '1', '<p>一</p>', '10/5/1', '1'), "
                        "('2', '2024-02-01 10:00:00', '0', '<p>二</p>', '10/6/0', '2'), "
                        "('3', '2024-03-01 10:00:00', '1', '<p>三</p>', '10/7/2', '3')");
    return r;
}

bool create(const QString& dataFolder, const QStringList& extra)
{
    QDir().mkpath(dataFolder);
    // A folder that could not be made shows up here, as the file then fails to open. `extra` runs
    // last and may change or delete the rows above.
    return BankFixture::run(dataFolder + QStringLiteral("/MedicalDB.db"), schema() + rows() + extra);
}

} // namespace UserStateBank
