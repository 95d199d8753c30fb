-- 内科学: question groups, questions and options.
-- Ids: group = section * 100 + n, question = section * 1000 + n,
-- option = question * 10 + position. Every question of a B1 group carries
-- its own copy of the group's shared options.

-- 第一节 心力衰竭 (211)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21101, 211, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211001, 21101, '诱发心力衰竭最常见的因素是', 'A', '感染是心力衰竭最常见、最重要的诱因，其中以呼吸道感染最多见。心律失常（尤其心房颤动）、血容量增加、过度劳累、情绪激动、治疗不当等也是常见诱因。', '0', 1, 1, '心衰诱因');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211001, 2110011, 'A', '呼吸道感染');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211001, 2110012, 'B', '心律失常');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211001, 2110013, 'C', '过度体力劳累');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211001, 2110014, 'D', '钠盐摄入过多');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211001, 2110015, 'E', '妊娠和分娩');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21102, 211, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211002, 21102, '左心衰竭最早出现的症状是', 'A', '左心衰竭以肺循环淤血为主要表现，呼吸困难依次表现为劳力性呼吸困难、夜间阵发性呼吸困难、端坐呼吸，最重为急性肺水肿。劳力性呼吸困难是最早出现的症状。', '0', 1, 1, '左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211002, 2110021, 'A', '劳力性呼吸困难');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211002, 2110022, 'B', '端坐呼吸');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211002, 2110023, 'C', '夜间阵发性呼吸困难');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211002, 2110024, 'D', '咳粉红色泡沫样痰');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211002, 2110025, 'E', '双下肢水肿');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21103, 211, 2, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211003, 21103, '女，68岁。高血压病史15年。近1个月常在夜间睡眠中因憋气而惊醒，被迫坐起后数十分钟缓解。查体：BP 165/100 mmHg，双肺底可闻及湿啰音，心尖部可闻及舒张期奔马律，双下肢无水肿。最可能的诊断是', 'B', '长期高血压，出现夜间阵发性呼吸困难、肺底湿啰音和舒张期奔马律，提示左心功能不全导致肺淤血。无颈静脉怒张、肝大和下肢水肿，不支持右心衰竭。', '0', 1, 2, '左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211003, 2110031, 'A', '支气管哮喘');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211003, 2110032, 'B', '左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211003, 2110033, 'C', '右心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211003, 2110034, 'D', '慢性阻塞性肺疾病');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211003, 2110035, 'E', '急性肺栓塞');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21104, 211, 4, '男，72岁。冠心病史8年。3天前受凉后咳嗽，1天来气短明显加重，夜间不能平卧，咳大量粉红色泡沫样痰。查体：BP 160/95 mmHg，R 32次/分，端坐位，大汗淋漓，口唇发绀，双肺满布湿啰音和哮鸣音，心率128次/分，律齐，心尖部可闻及舒张期奔马律。', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211004, 21104, '该患者最可能的诊断是', 'B', '冠心病基础上感染诱发，突发严重呼吸困难、端坐位、咳粉红色泡沫样痰、双肺满布湿啰音和舒张期奔马律，是急性左心衰竭（急性肺水肿）的典型表现。', '0', 1, 2, '急性左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211004, 2110041, 'A', '支气管哮喘急性发作');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211004, 2110042, 'B', '急性左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211004, 2110043, 'C', '慢性阻塞性肺疾病急性加重');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211004, 2110044, 'D', '急性肺栓塞');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211004, 2110045, 'E', '重症肺炎');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211005, 21104, '应立即让患者采取的体位是', 'C', '取坐位、双腿下垂，可减少静脉回心血量，减轻肺淤血和心脏前负荷。', '0', 2, 1, '急性左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211005, 2110051, 'A', '平卧位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211005, 2110052, 'B', '头低足高位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211005, 2110053, 'C', '坐位，双腿下垂');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211005, 2110054, 'D', '左侧卧位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211005, 2110055, 'E', '俯卧位');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211006, 21104, '此时可以采用的治疗措施有（多选）', 'ABCE', '急性左心衰竭的处理包括：高流量吸氧、快速利尿（静脉注射呋塞米）、扩张血管（硝酸甘油或硝普钠）、必要时静脉缓慢注射吗啡以镇静并扩张静脉。快速大量补液会加重肺水肿，属于禁忌。', '0', 3, 3, '急性左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211006, 2110061, 'A', '高流量鼻导管吸氧');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211006, 2110062, 'B', '静脉注射呋塞米');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211006, 2110063, 'C', '静脉滴注硝酸甘油');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211006, 2110064, 'D', '快速静脉输注生理盐水500 ml');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211006, 2110065, 'E', '静脉缓慢注射吗啡3～5 mg');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211007, 21104, '病情缓解后，为评价心脏结构和左心室收缩功能，首选的检查是', 'B', '超声心动图可无创地测定心腔大小、室壁运动和左心室射血分数，是评价心脏结构与功能最常用、首选的检查。', '0', 4, 2, '心衰辅助检查');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211007, 2110071, 'A', '胸部X线片');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211007, 2110072, 'B', '超声心动图');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211007, 2110073, 'C', '冠状动脉造影');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211007, 2110074, 'D', '动态心电图');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211007, 2110075, 'E', '心肌核素显像');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21105, 211, 6, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211008, 21105, '能够降低射血分数降低的慢性心力衰竭患者死亡率、改善预后的药物有', 'ABC', 'ACEI（或ARB、ARNI）、β受体阻滞剂和醛固酮受体拮抗剂通过抑制神经内分泌过度激活、延缓心室重构，能降低病死率。地高辛只能改善症状、减少住院，不降低病死率，硝酸甘油主要用于缓解症状。', '0', 1, 2, '慢性心衰治疗');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211008, 2110081, 'A', '血管紧张素转换酶抑制剂');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211008, 2110082, 'B', 'β受体阻滞剂');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211008, 2110083, 'C', '醛固酮受体拮抗剂');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211008, 2110084, 'D', '地高辛');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (211008, 2110085, 'E', '硝酸甘油');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21106, 211, 10, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211009, 21106, '按NYHA心功能分级，心脏病患者体力活动明显受限，休息时无症状，但低于平时一般的活动即可引起心悸、气促，属于心功能______级。', 'Ⅲ', 'NYHA分级：Ⅰ级日常活动不受限；Ⅱ级体力活动轻度受限，一般活动即出现症状；Ⅲ级体力活动明显受限，低于平时一般活动即出现症状；Ⅳ级不能从事任何体力活动，休息时亦有症状。', '0', 1, 1, '心功能分级');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21107, 211, 16, '', 7);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (211010, 21107, '女，56岁。风湿性心脏病二尖瓣狭窄20年，近半年活动后气短加重，近1个月出现腹胀、食欲减退、双下肢水肿。查体：颈静脉怒张，肝颈静脉反流征阳性，双肺底可闻及少许湿啰音，心尖部可闻及舒张期隆隆样杂音，肝肋下3 cm，有压痛，双下肢凹陷性水肿。请写出诊断、诊断依据和治疗原则。', '诊断：风湿性心脏病，二尖瓣狭窄，慢性心力衰竭（全心衰竭，以右心衰竭为主），心功能Ⅲ级。诊断依据：（1）二尖瓣狭窄病史20年，心尖部舒张期隆隆样杂音。（2）活动后气短、双肺底湿啰音，提示肺淤血。（3）腹胀、食欲减退、颈静脉怒张、肝颈静脉反流征阳性、肝大伴压痛、双下肢凹陷性水肿，提示体循环淤血。治疗原则：去除诱因，限盐，合理休息，利尿剂减轻淤血，合并心房颤动时控制心室率并抗凝，病情稳定后评估二尖瓣球囊扩张或换瓣手术。', '评分要点：诊断应包括病因、解剖诊断和心功能诊断。二尖瓣狭窄长期肺动脉高压可导致右心衰竭，出现右心衰竭后肺淤血症状常有所减轻。', '0', 1, 3, '慢性心衰');

-- 第二节 心律失常 (212)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21201, 212, 2, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212001, 21201, '男，65岁。阵发性心悸3天，无胸痛。心电图（Ⅱ导联）如下：[xindiantu1.png]最可能的诊断是', 'C', '心电图示P波消失，代之以大小、形态和间距均不规则的f波，RR间期绝对不规则，QRS波群形态正常，符合心房颤动。心房扑动为规律的锯齿状F波，室上速RR间期绝对规则。', '0', 1, 2, '心房颤动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212001, 2120011, 'A', '窦性心动过速');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212001, 2120012, 'B', '心房扑动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212001, 2120013, 'C', '心房颤动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212001, 2120014, 'D', '室性心动过速');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212001, 2120015, 'E', '阵发性室上性心动过速');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21202, 212, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212002, 21202, '心房颤动患者发生体循环栓塞时，最常见的栓塞部位是', 'A', '心房颤动时心房失去有效收缩，血液在左心耳等处淤滞形成血栓，脱落后随血流造成体循环栓塞，其中以脑栓塞最常见，危害也最大。', '0', 1, 1, '心房颤动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212002, 2120021, 'A', '脑');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212002, 2120022, 'B', '肾');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212002, 2120023, 'C', '脾');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212002, 2120024, 'D', '下肢');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212002, 2120025, 'E', '肠系膜');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21203, 212, 1, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212003, 21203, '血流动力学稳定的阵发性室上性心动过速急性发作时，可首先尝试的处理是', 'A', '心功能与血压正常者可先尝试刺激迷走神经，如Valsalva动作、刺激咽部诱发恶心等，无效时再静脉应用腺苷或维拉帕米。伴血流动力学不稳定者应立即同步直流电复律。射频消融用于根治。', '0', 1, 2, '室上性心动过速');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212003, 2120031, 'A', '刺激迷走神经');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212003, 2120032, 'B', '同步直流电复律');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212003, 2120033, 'C', '静脉注射利多卡因');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212003, 2120034, 'D', '植入永久心脏起搏器');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212003, 2120035, 'E', '导管射频消融');

-- Withdrawn question.
INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21204, 212, 1, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212004, 21204, '成人窦性心动过速的心率一般为', 'D', '成人窦性心律的频率超过100次/分即为窦性心动过速。', '1', 1, 1, '窦性心律失常');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212004, 2120041, 'A', '>60次/分');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212004, 2120042, 'B', '>80次/分');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212004, 2120043, 'C', '>90次/分');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212004, 2120044, 'D', '>100次/分');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212004, 2120045, 'E', '>150次/分');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21205, 212, 3, '女，58岁。风湿性心脏病二尖瓣狭窄病史10年，近1周心悸、乏力。查体：心率112次/分，心律绝对不齐，第一心音强弱不等，脉率86次/分，心尖部可闻及舒张期隆隆样杂音。', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212005, 21205, '该患者最可能出现的心律失常是', 'C', '心律绝对不齐、第一心音强弱不等、心率快于脉率，是心房颤动的三大体征。二尖瓣狭窄使左心房扩大，是心房颤动的常见病因。', '0', 1, 1, '心房颤动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212005, 2120051, 'A', '窦性心律不齐');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212005, 2120052, 'B', '频发房性期前收缩');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212005, 2120053, 'C', '心房颤动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212005, 2120054, 'D', '二度房室传导阻滞');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212005, 2120055, 'E', '室性心动过速');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212006, 21205, '心率快于脉率的现象称为', 'D', '心房颤动时部分心室收缩因充盈不足，搏出量太少，不能使周围动脉产生可触及的搏动，故脉率少于心率，称为脉搏短绌。', '0', 2, 1, '心房颤动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212006, 2120061, 'A', '奇脉');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212006, 2120062, 'B', '交替脉');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212006, 2120063, 'C', '水冲脉');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212006, 2120064, 'D', '脉搏短绌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212006, 2120065, 'E', '重搏脉');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212007, 21205, '为预防血栓栓塞，该患者应长期应用的药物是', 'C', '中重度二尖瓣狭窄合并心房颤动属于瓣膜性房颤，栓塞风险高，应长期口服华法林抗凝，并将INR控制在2.0～3.0。新型口服抗凝药不用于此类患者，抗血小板药物预防栓塞的效果不足。', '0', 3, 2, '房颤抗凝');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212007, 2120071, 'A', '阿司匹林');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212007, 2120072, 'B', '氯吡格雷');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212007, 2120073, 'C', '华法林');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212007, 2120074, 'D', '达比加群酯');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212007, 2120075, 'E', '双嘧达莫');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21206, 212, 6, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212008, 21206, '心房颤动的心电图特点有', 'ABCD', '心房颤动的心电图表现为P波消失，代之以频率350～600次/分的f波，RR间期绝对不规则，QRS波群形态通常正常（伴室内差异性传导时可增宽）。δ波见于预激综合征。', '0', 1, 2, '心房颤动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212008, 2120081, 'A', 'P波消失');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212008, 2120082, 'B', '代之以大小、形态不一的f波');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212008, 2120083, 'C', 'RR间期绝对不规则');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212008, 2120084, 'D', 'QRS波群形态通常正常');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212008, 2120085, 'E', 'QRS波群起始部出现δ波');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21207, 212, 11, '', 7);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (212009, 21207, '持续性室性心动过速伴低血压、意识障碍等血流动力学不稳定表现时，应立即行同步直流电复律。', 'A', '室性心动过速伴血流动力学障碍时应立即同步直流电复律。若已无脉搏或转为心室颤动，则应立即非同步电除颤并进行心肺复苏。', '0', 1, 2, '室性心动过速');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212009, 2120091, 'A', '正确');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (212009, 2120092, 'B', '错误');

-- 第三节 原发性高血压 (213)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21301, 213, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213001, 21301, '我国成人高血压的诊断标准是，在未使用降压药物的情况下，非同日3次测量诊室血压', 'B', '收缩压≥140 mmHg和（或）舒张压≥90 mmHg即可诊断高血压。既往有高血压史、目前正在服用降压药物者，血压虽低于140/90 mmHg，仍应诊断为高血压。', '0', 1, 1, '高血压诊断');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213001, 2130011, 'A', '收缩压≥130 mmHg和（或）舒张压≥80 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213001, 2130012, 'B', '收缩压≥140 mmHg和（或）舒张压≥90 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213001, 2130013, 'C', '收缩压≥150 mmHg和（或）舒张压≥90 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213001, 2130014, 'D', '收缩压≥160 mmHg和（或）舒张压≥95 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213001, 2130015, 'E', '收缩压≥140 mmHg且舒张压≥80 mmHg');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21302, 213, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213002, 21302, '高血压合并糖尿病且尿蛋白阳性的患者，首选的降压药物是', 'C', 'ACEI（如依那普利）或ARB能降低肾小球内压，减少尿蛋白，延缓糖尿病肾病进展，是高血压合并糖尿病、蛋白尿患者的首选。', '0', 1, 1, '降压药选择');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213002, 2130021, 'A', '氢氯噻嗪');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213002, 2130022, 'B', '美托洛尔');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213002, 2130023, 'C', '依那普利');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213002, 2130024, 'D', '硝苯地平');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213002, 2130025, 'E', '哌唑嗪');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21303, 213, 2, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213003, 21303, '男，55岁。高血压3年，多种药物联合治疗血压控制仍不理想。查体：脐周可闻及血管杂音。肾动脉造影示双侧肾动脉狭窄。下列降压药物中禁用的是', 'B', '双侧肾动脉狭窄时，肾小球滤过依赖血管紧张素Ⅱ收缩出球小动脉来维持。ACEI（如卡托普利）或ARB可使肾小球滤过率急剧下降，导致急性肾损伤，故禁用。', '0', 1, 2, '降压药选择');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213003, 2130031, 'A', '氨氯地平');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213003, 2130032, 'B', '卡托普利');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213003, 2130033, 'C', '美托洛尔');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213003, 2130034, 'D', '哌唑嗪');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213003, 2130035, 'E', '呋塞米');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21304, 213, 7, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213004, 21304, '最常见的不良反应为刺激性干咳的是', 'C', 'ACEI抑制缓激肽降解，缓激肽在呼吸道积聚引起刺激性干咳，不能耐受者可换用ARB。', '0', 1, 1, '降压药不良反应');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213004, 2130041, 'A', '氢氯噻嗪');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213004, 2130042, 'B', '美托洛尔');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213004, 2130043, 'C', '卡托普利');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213004, 2130044, 'D', '硝苯地平');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213004, 2130045, 'E', '哌唑嗪');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213005, 21304, '长期大剂量使用可使血尿酸升高、诱发痛风的是', 'A', '噻嗪类利尿剂减少尿酸排泄，可引起高尿酸血症，痛风患者禁用，并可引起低血钾。', '0', 2, 1, '降压药不良反应');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213005, 2130051, 'A', '氢氯噻嗪');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213005, 2130052, 'B', '美托洛尔');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213005, 2130053, 'C', '卡托普利');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213005, 2130054, 'D', '硝苯地平');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213005, 2130055, 'E', '哌唑嗪');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213006, 21304, '可引起踝部水肿、面部潮红和反射性心率加快的是', 'D', '二氢吡啶类钙通道阻滞剂扩张小动脉，常见头痛、面部潮红、踝部水肿，短效制剂可反射性引起心率加快。', '0', 3, 1, '降压药不良反应');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213006, 2130061, 'A', '氢氯噻嗪');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213006, 2130062, 'B', '美托洛尔');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213006, 2130063, 'C', '卡托普利');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213006, 2130064, 'D', '硝苯地平');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213006, 2130065, 'E', '哌唑嗪');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213007, 21304, '支气管哮喘患者不宜使用的是', 'B', 'β受体阻滞剂可阻断支气管平滑肌β2受体，诱发或加重支气管痉挛，支气管哮喘患者禁用，二度以上房室传导阻滞者也禁用。', '0', 4, 1, '降压药禁忌证');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213007, 2130071, 'A', '氢氯噻嗪');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213007, 2130072, 'B', '美托洛尔');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213007, 2130073, 'C', '卡托普利');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213007, 2130074, 'D', '硝苯地平');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213007, 2130075, 'E', '哌唑嗪');
-- Withdrawn from the group, its siblings stay.
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213008, 21304, '首次用药时易出现直立性低血压的是', 'E', 'α1受体阻滞剂可出现“首剂现象”，首剂宜减半并于睡前服用。', '1', 5, 1, '降压药不良反应');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213008, 2130081, 'A', '氢氯噻嗪');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213008, 2130082, 'B', '美托洛尔');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213008, 2130083, 'C', '卡托普利');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213008, 2130084, 'D', '硝苯地平');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213008, 2130085, 'E', '哌唑嗪');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21305, 213, 12, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213009, 21305, '高血压急症', '原发性或继发性高血压患者在某些诱因作用下，血压突然和显著升高（一般超过180/120 mmHg），同时伴有进行性心、脑、肾等重要靶器官功能不全的表现，如高血压脑病、急性左心衰竭、急性冠脉综合征、主动脉夹层等。', '高血压急症与高血压亚急症的区别在于有无新近发生的急性进行性靶器官损害，而不在于血压升高的程度。高血压急症需静脉用药，在数分钟至1小时内使平均动脉压下降不超过治疗前的25%。', '0', 1, 2, '高血压急症');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (21306, 213, 11, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (213010, 21306, '一般高血压患者的降压目标为血压<140/90 mmHg，能耐受者可进一步降低。', 'A', '一般高血压患者应降至<140/90 mmHg，能耐受和部分高危患者可进一步降至<130/80 mmHg。老年患者的目标可适当放宽。', '0', 1, 1, '降压目标');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213010, 2130101, 'A', '正确');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (213010, 2130102, 'B', '错误');

-- 第一节 慢性阻塞性肺疾病 (221)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22101, 221, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221001, 22101, '诊断慢性阻塞性肺疾病的必备条件是', 'C', '持续气流受限是慢阻肺的核心特征，吸入支气管舒张剂后FEV1/FVC<70%可确定存在持续气流受限。症状和体征、影像学改变都不是诊断的必备条件。', '0', 1, 1, '慢阻肺诊断');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221001, 2210011, 'A', '长期慢性咳嗽、咳痰');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221001, 2210012, 'B', '查体可见桶状胸');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221001, 2210013, 'C', '吸入支气管舒张剂后FEV1/FVC<70%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221001, 2210014, 'D', '胸部X线片示肺透亮度增加');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221001, 2210015, 'E', '动脉血PaCO2升高');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22102, 221, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221002, 22102, '慢性阻塞性肺疾病最重要的环境危险因素是', 'A', '吸烟是慢阻肺最重要的环境发病因素，吸烟时间越长、吸烟量越大，患病率越高。戒烟是延缓肺功能下降最有效的措施。', '0', 1, 1, '慢阻肺病因');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221002, 2210021, 'A', '吸烟');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221002, 2210022, 'B', '大气污染');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221002, 2210023, 'C', '职业性粉尘');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221002, 2210024, 'D', '呼吸道感染');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221002, 2210025, 'E', '气候寒冷');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22103, 221, 2, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221003, 22103, '男，68岁。反复咳嗽、咳痰20年，气短8年，加重1周。查体：神志清，口唇发绀，桶状胸，双肺可闻及干湿啰音。动脉血气分析：pH 7.33，PaO2 50 mmHg，PaCO2 68 mmHg。该患者氧疗的正确方式是', 'B', '该患者为Ⅱ型呼吸衰竭，呼吸中枢对CO2的敏感性降低，主要依靠低氧刺激维持通气。吸入高浓度氧可抑制呼吸、加重CO2潴留，应持续低流量（1～2 L/min）、低浓度鼻导管吸氧。', '0', 1, 2, '氧疗');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221003, 2210031, 'A', '高浓度面罩吸氧');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221003, 2210032, 'B', '持续低流量鼻导管吸氧');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221003, 2210033, 'C', '间断高流量吸氧');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221003, 2210034, 'D', '高压氧舱治疗');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221003, 2210035, 'E', '不宜吸氧');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22104, 221, 3, '男，70岁。吸烟40年，每日约20支。反复咳嗽、咳痰15年，活动后气短5年。3天前受凉后咳黄脓痰，气短加重。查体：桶状胸，双肺叩诊呈过清音，呼吸音减弱，可闻及散在干湿啰音。', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221004, 22104, '该患者最可能的诊断是', 'B', '老年长期吸烟者，慢性咳嗽、咳痰、进行性气短，有桶状胸、过清音等肺气肿体征，受凉后症状加重、痰变脓性，符合慢阻肺急性加重。', '0', 1, 1, '慢阻肺诊断');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221004, 2210041, 'A', '支气管扩张症');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221004, 2210042, 'B', '慢性阻塞性肺疾病急性加重');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221004, 2210043, 'C', '支气管哮喘');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221004, 2210044, 'D', '肺结核');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221004, 2210045, 'E', '中央型肺癌');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221005, 22104, '病情稳定后，为明确诊断并评估严重程度，最有意义的检查是', 'C', '肺功能检查是判断持续气流受限的主要客观指标，对慢阻肺的诊断、严重程度分级、疾病进展和疗效评价都有重要意义。', '0', 2, 1, '慢阻肺诊断');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221005, 2210051, 'A', '胸部X线片');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221005, 2210052, 'B', '胸部CT');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221005, 2210053, 'C', '肺功能检查');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221005, 2210054, 'D', '动脉血气分析');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221005, 2210055, 'E', '痰细菌培养');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221006, 22104, '慢阻肺急性加重最常见的诱因是', 'A', '呼吸道感染（细菌或病毒）是慢阻肺急性加重最常见的原因，本例受凉后咳黄脓痰，提示细菌感染。', '0', 3, 1, '慢阻肺急性加重');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221006, 2210061, 'A', '呼吸道感染');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221006, 2210062, 'B', '过度劳累');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221006, 2210063, 'C', '情绪激动');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221006, 2210064, 'D', '饮食不当');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221006, 2210065, 'E', '自行停用降压药');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22105, 221, 6, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221007, 22105, '稳定期慢阻肺患者进行长期家庭氧疗的指征有', 'ABC', '长期家庭氧疗的指征：PaO2≤55 mmHg或SaO2≤88%，有或无高碳酸血症，或PaO2为55～60 mmHg（或SaO2<89%）并有肺动脉高压、右心衰竭或红细胞增多症（血细胞比容>0.55）。单纯PaCO2升高或咳痰多不是氧疗指征。', '0', 1, 2, '长期家庭氧疗');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221007, 2210071, 'A', 'PaO2≤55 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221007, 2210072, 'B', 'SaO2≤88%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221007, 2210073, 'C', 'PaO2 55～60 mmHg，伴红细胞增多症（血细胞比容>0.55）');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221007, 2210074, 'D', 'PaCO2≥50 mmHg，PaO2正常');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (221007, 2210075, 'E', '咳嗽、咳痰明显');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22106, 221, 10, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221008, 22106, '慢阻肺患者长期家庭氧疗一般经鼻导管吸氧，流量为______L/min，每日吸氧时间在______小时以上。', '1～2||15', '长期家庭氧疗可提高慢性呼吸衰竭患者的生存率，目标是使静息状态下PaO2≥60 mmHg和（或）SaO2升至90%。', '0', 1, 1, '长期家庭氧疗');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22107, 221, 16, '', 7);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (221009, 22107, '男，66岁。反复咳嗽、咳痰25年，活动后气短6年，双下肢水肿1个月。查体：口唇发绀，颈静脉怒张，桶状胸，双肺叩诊过清音，可闻及散在湿啰音，剑突下可见心脏搏动，肺动脉瓣区第二心音亢进，肝肋下2 cm，肝颈静脉反流征阳性，双下肢凹陷性水肿。请写出诊断、诊断依据和治疗原则。', '诊断：慢性阻塞性肺疾病，慢性肺源性心脏病（失代偿期），右心衰竭。诊断依据：（1）慢性咳嗽、咳痰25年，活动后气短6年，有桶状胸、过清音等肺气肿体征。（2）剑突下心脏搏动、肺动脉瓣区第二心音亢进，提示肺动脉高压和右心室肥大。（3）颈静脉怒张、肝大、肝颈静脉反流征阳性、双下肢水肿，提示右心衰竭。治疗原则：积极控制感染，保持呼吸道通畅，合理氧疗，纠正缺氧和CO2潴留，小剂量、短疗程使用利尿剂，必要时谨慎应用正性肌力药和血管扩张剂，防治并发症。', '肺心病右心衰竭的治疗以控制感染、改善通气和纠正缺氧为基础，大多数患者经上述治疗后心力衰竭可改善。利尿过快易致低钾、低氯性碱中毒和痰液黏稠。', '0', 1, 3, '慢性肺心病');

-- 第二节 支气管哮喘 (222)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22201, 222, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (222001, 22201, '支气管哮喘发作时最典型的体征是', 'B', '哮喘发作时可闻及双肺广泛的呼气相哮鸣音，呼气音延长。但非常严重的哮喘发作时哮鸣音反而减弱甚至消失，称为“沉默肺”，是病情危重的表现。', '0', 1, 1, '哮喘体征');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222001, 2220011, 'A', '双肺底湿啰音');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222001, 2220012, 'B', '双肺广泛哮鸣音，呼气相延长');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222001, 2220013, 'C', '局限性固定湿啰音');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222001, 2220014, 'D', '吸气性三凹征');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222001, 2220015, 'E', '胸膜摩擦音');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22202, 222, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (222002, 22202, '控制支气管哮喘气道慢性炎症最有效的药物是', 'A', '糖皮质激素是目前控制哮喘气道炎症最有效的药物，吸入给药局部作用强、全身不良反应少，是长期控制治疗的首选。', '0', 1, 1, '哮喘治疗');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222002, 2220021, 'A', '吸入性糖皮质激素');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222002, 2220022, 'B', '短效β2受体激动剂');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222002, 2220023, 'C', '茶碱类药物');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222002, 2220024, 'D', '抗胆碱能药物');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222002, 2220025, 'E', '抗生素');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22203, 222, 1, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (222003, 22203, '缓解轻中度支气管哮喘急性发作的首选药物是', 'B', '吸入短效β2受体激动剂（如沙丁胺醇）起效迅速，数分钟内即可舒张支气管，是缓解哮喘急性症状的首选。布地奈德为控制药物，起效较慢。', '0', 1, 1, '哮喘治疗');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222003, 2220031, 'A', '吸入布地奈德');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222003, 2220032, 'B', '吸入沙丁胺醇');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222003, 2220033, 'C', '口服孟鲁司特');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222003, 2220034, 'D', '口服酮替芬');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222003, 2220035, 'E', '口服头孢呋辛');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22204, 222, 2, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (222004, 22204, '女，25岁。春季郊游接触花粉后出现胸闷、喘息，伴干咳，休息后逐渐缓解。近3年类似发作多次，发作间期无症状。查体：双肺可闻及散在哮鸣音，呼气相延长。最可能的诊断是', 'B', '青年女性，接触变应原后反复发作喘息、胸闷，可自行缓解，发作时双肺哮鸣音，间期无症状，符合支气管哮喘的特点。', '0', 1, 1, '哮喘诊断');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222004, 2220041, 'A', '慢性支气管炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222004, 2220042, 'B', '支气管哮喘');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222004, 2220043, 'C', '左心衰竭');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222004, 2220044, 'D', '支气管扩张症');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222004, 2220045, 'E', '自发性气胸');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22205, 222, 11, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (222005, 22205, '支气管哮喘患者合并心动过速时，可常规使用普萘洛尔控制心率。', 'B', '普萘洛尔为非选择性β受体阻滞剂，可阻断支气管平滑肌β2受体，诱发或加重支气管痉挛，支气管哮喘患者禁用。', '0', 1, 1, '哮喘用药禁忌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222005, 2220051, 'A', '正确');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (222005, 2220052, 'B', '错误');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22206, 222, 14, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (222006, 22206, '简述支气管哮喘的典型临床表现。', '（1）症状：反复发作性伴有哮鸣音的呼气性呼吸困难，或发作性胸闷、咳嗽，常与接触变应原、冷空气、物理化学刺激、病毒感染或运动等有关，夜间及凌晨发作或加重是其特征之一。（2）体征：发作时双肺可闻及广泛的哮鸣音，呼气音延长。（3）病程特点：症状可在数分钟内发生，经平喘药物治疗后或自行缓解，缓解期可无任何症状和体征。', '答题时抓住“反复发作、可逆、与诱因相关、夜间加重”几个要点。', '0', 1, 2, '哮喘临床表现');

-- 第三节 肺炎 (223)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22301, 223, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223001, 22301, '社区获得性肺炎最常见的致病菌是', 'A', '肺炎链球菌是社区获得性肺炎最常见的病原体。医院获得性肺炎则以革兰阴性杆菌（如铜绿假单胞菌、肺炎克雷伯杆菌）和金黄色葡萄球菌多见。', '0', 1, 1, '肺炎病原体');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223001, 2230011, 'A', '肺炎链球菌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223001, 2230012, 'B', '金黄色葡萄球菌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223001, 2230013, 'C', '肺炎克雷伯杆菌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223001, 2230014, 'D', '铜绿假单胞菌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223001, 2230015, 'E', '嗜肺军团菌');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22302, 223, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223002, 22302, '咳铁锈色痰最常见于', 'A', '肺炎链球菌肺炎红色肝变期肺泡内有大量红细胞，红细胞破坏后释放含铁血黄素，使痰液呈铁锈色。葡萄球菌肺炎多为脓血痰，克雷伯杆菌肺炎为砖红色胶冻样痰。', '0', 1, 1, '肺炎链球菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223002, 2230021, 'A', '肺炎链球菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223002, 2230022, 'B', '葡萄球菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223002, 2230023, 'C', '肺炎克雷伯杆菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223002, 2230024, 'D', '肺炎支原体肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223002, 2230025, 'E', '病毒性肺炎');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22303, 223, 2, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223003, 22303, '男，62岁。糖尿病病史10年。高热、寒战3天，咳嗽，咳砖红色胶冻样痰。胸部X线片示右上肺大片实变影，叶间裂呈弧形下坠。最可能的病原体是', 'C', '中老年、有糖尿病等基础病者，起病急、中毒症状重，咳砖红色胶冻样痰，右上叶实变且叶间裂下坠，是肺炎克雷伯杆菌肺炎的典型表现。', '0', 1, 2, '肺炎克雷伯杆菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223003, 2230031, 'A', '肺炎链球菌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223003, 2230032, 'B', '金黄色葡萄球菌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223003, 2230033, 'C', '肺炎克雷伯杆菌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223003, 2230034, 'D', '肺炎支原体');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223003, 2230035, 'E', '嗜肺军团菌');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22304, 223, 4, '男，30岁。淋雨后寒战、高热3天，体温39.8℃，咳嗽，咳铁锈色痰，伴右侧胸痛，深呼吸时加重。查体：急性病容，口角可见单纯疱疹，右下肺叩诊呈浊音，语音震颤增强，可闻及支气管呼吸音。血白细胞17×10^9/L，中性粒细胞0.90。', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223004, 22304, '该患者最可能的诊断是', 'A', '青壮年受凉后急起寒战高热、铁锈色痰、胸痛、口角疱疹，右下肺实变体征，白细胞和中性粒细胞明显升高，是肺炎链球菌肺炎的典型表现。', '0', 1, 1, '肺炎链球菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223004, 2230041, 'A', '肺炎链球菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223004, 2230042, 'B', '浸润型肺结核');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223004, 2230043, 'C', '急性肺脓肿');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223004, 2230044, 'D', '肺炎支原体肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223004, 2230045, 'E', '渗出性胸膜炎');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223005, 22304, '为明确病原学诊断，应在使用抗菌药物前进行的检查有（多选）', 'ABC', '痰涂片革兰染色可初步判断病原菌，痰培养和血培养可确定病原体并做药敏试验，均应在抗菌药物使用前留取标本。结核菌素试验用于结核病，冷凝集试验主要用于支原体感染，本例不首先考虑。', '0', 2, 2, '病原学检查');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223005, 2230051, 'A', '痰涂片革兰染色');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223005, 2230052, 'B', '痰细菌培养');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223005, 2230053, 'C', '血培养');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223005, 2230054, 'D', '结核菌素试验');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223005, 2230055, 'E', '冷凝集试验');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223006, 22304, '病程中若出现下列情况，提示病情严重、需考虑住院或入住重症监护病房的有（多选）', 'ABCE', '意识障碍、呼吸频率≥30次/分、收缩压<90 mmHg、血尿素氮>7 mmol/L以及年龄≥65岁均是评估社区获得性肺炎严重程度的指标。口角疱疹是肺炎链球菌肺炎的常见体征，与病情轻重无关。', '0', 3, 3, '重症肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223006, 2230061, 'A', '新出现的意识障碍');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223006, 2230062, 'B', '呼吸频率≥30次/分');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223006, 2230063, 'C', '收缩压<90 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223006, 2230064, 'D', '口角单纯疱疹增多');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223006, 2230065, 'E', '血尿素氮>7 mmol/L');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223007, 22304, '若患者无青霉素过敏史，首选的抗菌药物是', 'A', '肺炎链球菌对青霉素多数敏感，无耐药及过敏时首选青霉素G，对青霉素过敏或耐药者可选用呼吸喹诺酮类或头孢曲松等。', '0', 4, 2, '肺炎治疗');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223007, 2230071, 'A', '青霉素G');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223007, 2230072, 'B', '庆大霉素');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223007, 2230073, 'C', '甲硝唑');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223007, 2230074, 'D', '异烟肼');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223007, 2230075, 'E', '氟康唑');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22305, 223, 6, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223008, 22305, '肺炎链球菌肺炎可能出现的并发症有', 'ABD', '肺炎链球菌肺炎的并发症有感染性休克、胸膜炎和胸腔积液（可发展为脓胸）、心包炎、脑膜炎和关节炎等。肺炎链球菌一般不引起组织坏死，肺脓肿少见，也不会导致支气管扩张症。', '0', 1, 2, '肺炎链球菌肺炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223008, 2230081, 'A', '感染性休克');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223008, 2230082, 'B', '胸腔积液');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223008, 2230083, 'C', '肺脓肿');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223008, 2230084, 'D', '化脓性脑膜炎');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (223008, 2230085, 'E', '支气管扩张症');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (22306, 223, 12, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (223009, 22306, '社区获得性肺炎', '在医院外罹患的感染性肺实质炎症，包括具有明确潜伏期的病原体感染而在入院后平均潜伏期内发病的肺炎。', '与之相对的医院获得性肺炎是指患者住院期间没有接受有创机械通气、未处于病原感染的潜伏期，而于入院48小时后新发生的肺炎。两者的常见病原体不同，经验性抗菌治疗的选择也不同。', '0', 1, 1, '肺炎分类');
