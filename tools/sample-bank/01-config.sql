-- Question types (name, tip shown above a paper part, sort number, group flag,
-- questions of the type in a mock exam) and the bank's configuration rows.

INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (1, 'A1型题', '每道题下列出A、B、C、D、E五个备选答案，请从中选出一个最符合题意的答案。', 1, 0, 15);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (2, 'A2型题', '每道题以一段简短的病例开头，其下列出五个备选答案，请结合病例选出一个最合适的答案。', 2, 0, 5);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (3, 'A3型题', '先给出一个共用的病例，其后有若干道相关的问题，每道问题列出五个备选答案，请为每道问题选出一个最合适的答案。', 3, 1, 2);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (4, 'A4型题', '以一个病例为线索，随病情发展逐步提出若干问题，每道问题可能有一个或多个正确答案，请选出全部正确答案。', 4, 1, 1);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (6, 'X型题', '每道题列出五个备选答案，其中有两个或两个以上正确答案，多选、少选或错选均不得分。', 6, 0, 5);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (7, 'B1型题', '每组题共用同一组五个备选答案，备选答案在前，问题在后。请为每道问题选出一个最合适的答案，每个备选答案可以被选一次、多次或不被选。', 7, 1, 2);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (10, '填空题', '请在横线处填写适当的内容，有多个空时依次作答。', 10, 0, 0);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (11, '判断题', '请判断下列说法是否正确。', 11, 0, 0);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (12, '名词解释', '请用简明的语言解释下列名词。', 12, 0, 0);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (14, '简答题', '请简要回答下列问题，答出要点即可。', 14, 0, 0);
INSERT INTO tQueType (queTypeId, queTypeName, memo, sortNo, groupFlag, exam_count) VALUES (16, '病例分析题', '请阅读病例，写出诊断、诊断依据及处理原则。', 16, 0, 0);

INSERT INTO sysConfig (key, value, memo) VALUES ('sysTypeISN', 'K2027LCYS01K', '2027 临床执业医师 题库');
INSERT INTO sysConfig (key, value, memo) VALUES ('sysTypeGoods', 'Y', '');
INSERT INTO sysConfig (key, value, memo) VALUES ('sysKeMu', 'LCYS', '');
INSERT INTO sysConfig (key, value, memo) VALUES ('sysDataSynchronization', '[{"id":0,"sysTime":"0","tableName":"tQueLog"}]', '');
