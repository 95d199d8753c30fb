-- Category tree: subjects (faId 0), their chapters, and the chapters'
-- sections. Question groups belong to sections only. Sections start chosen
-- for the mock exam (choose '1') so that a mock exam works at once.

INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (1, '生理学', 0, 1, '0', 1, '基础医学综合', '1', '01');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (11, '第一章 细胞的基本功能', 1, 1, '0', 2, '', '1', '01.01');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (111, '第一节 细胞膜的物质转运功能', 11, 1, '1', 3, '', '1', '01.01.01');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (112, '第二节 细胞的生物电现象', 11, 2, '1', 3, '', '1', '01.01.02');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (113, '第三节 骨骼肌的收缩功能', 11, 3, '1', 3, '', '1', '01.01.03');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (12, '第二章 血液循环', 1, 2, '0', 2, '', '1', '01.02');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (121, '第一节 心脏的泵血功能', 12, 1, '1', 3, '', '1', '01.02.01');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (122, '第二节 心肌的生物电现象和生理特性', 12, 2, '1', 3, '', '1', '01.02.02');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (123, '第三节 动脉血压', 12, 3, '1', 3, '', '1', '01.02.03');

INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (2, '内科学', 0, 2, '0', 1, '临床医学综合', '1', '02');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (21, '第一章 循环系统疾病', 2, 1, '0', 2, '', '1', '02.01');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (211, '第一节 心力衰竭', 21, 1, '1', 3, '', '1', '02.01.01');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (212, '第二节 心律失常', 21, 2, '1', 3, '', '1', '02.01.02');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (213, '第三节 原发性高血压', 21, 3, '1', 3, '', '1', '02.01.03');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (22, '第二章 呼吸系统疾病', 2, 2, '0', 2, '', '1', '02.02');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (221, '第一节 慢性阻塞性肺疾病', 22, 1, '1', 3, '', '1', '02.02.01');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (222, '第二节 支气管哮喘', 22, 2, '1', 3, '', '1', '02.02.02');
INSERT INTO tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) VALUES (223, '第三节 肺炎', 22, 3, '1', 3, '', '1', '02.02.03');
