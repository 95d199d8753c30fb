-- Predicted-question papers. Each paper is a top entry of ytCate and holds
-- its question groups directly. H_type is the professional-title level of
-- a paper (1 senior, 2 deputy senior), which only filters the list for the
-- edition code "H".
-- Ids: group = 7000 + paper * 100 + n, question = 70000 + paper * 1000 + n,
-- option = question * 10 + position.

INSERT INTO ytCate (cateId, cateName, faId, ord, H_type) VALUES (1, '2027年临床执业医师押题卷（一）', 0, 1, '1');
INSERT INTO ytCate (cateId, cateName, faId, ord, H_type) VALUES (2, '2027年临床执业医师押题卷（二）', 0, 2, '2');

-- 押题卷（一）

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7101, 1, 1, '', 1);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71001, 7101, '维持细胞内高K+、细胞外高Na+浓度差的主要机制是', 'C', '钠泵逆浓度差将Na+移出、K+移入细胞，建立并维持细胞内外Na+、K+的浓度差，这是静息电位和动作电位产生的前提。', '0', 1, 1, '钠泵');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71001, 710011, 'A', '安静时细胞膜对K+的通透性大');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71001, 710012, 'B', '兴奋时细胞膜对Na+的通透性增大');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71001, 710013, 'C', '钠泵的活动');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71001, 710014, 'D', 'Na+、K+的易化扩散');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71001, 710015, 'E', '膜上离子通道的开放');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7102, 1, 1, '', 2);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71002, 7102, '心输出量是指', 'C', '心输出量（每分输出量）是一侧心室每分钟射出的血量，等于每搏输出量乘以心率，左、右心室的心输出量基本相等。', '0', 1, 1, '心输出量');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71002, 710021, 'A', '一次心跳一侧心室射出的血量');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71002, 710022, 'B', '每分钟左、右心室射出血量之和');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71002, 710023, 'C', '每分钟一侧心室射出的血量');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71002, 710024, 'D', '每分钟心房射入心室的血量');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71002, 710025, 'E', '每平方米体表面积的每分输出量');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7103, 1, 1, '', 3);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71003, 7103, '慢性心力衰竭患者应用地高辛的最佳适应证是', 'B', '地高辛最适用于伴有快速心室率心房颤动的收缩性心力衰竭，既能增强心肌收缩力，又能减慢心室率。肥厚型心肌病、预激综合征伴房颤、二度及以上房室传导阻滞者禁用，急性心肌梗死24小时内应避免使用。', '0', 1, 2, '洋地黄');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71003, 710031, 'A', '肥厚型梗阻性心肌病所致心力衰竭');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71003, 710032, 'B', '伴快速心室率心房颤动的收缩性心力衰竭');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71003, 710033, 'C', '急性心肌梗死24小时内出现的心力衰竭');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71003, 710034, 'D', '二度房室传导阻滞伴心力衰竭');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71003, 710035, 'E', '预激综合征伴心房颤动');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7104, 1, 1, '', 4);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71004, 7104, '支气管哮喘的本质是', 'A', '支气管哮喘是由多种细胞和细胞组分参与的气道慢性炎症性疾病，气道高反应性和可逆性气流受限都以慢性炎症为基础，因此抗炎治疗是长期控制的根本。', '0', 1, 1, '哮喘');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71004, 710041, 'A', '气道慢性炎症');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71004, 710042, 'B', '支气管平滑肌痉挛');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71004, 710043, 'C', '气道黏液分泌过多');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71004, 710044, 'D', '肺泡弹性回缩力下降');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71004, 710045, 'E', '支气管壁结构破坏');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7105, 1, 2, '', 5);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71005, 7105, '男，45岁。突发心悸半小时。查体：BP 120/80 mmHg，心率180次/分，律齐。心电图示QRS波群形态正常，RR间期绝对规则，未见明显P波。最可能的诊断是', 'C', '突发突止的心悸，心率150～250次/分，节律绝对规则，QRS波群形态正常，P波不易辨认，符合阵发性室上性心动过速。', '0', 1, 2, '室上性心动过速');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71005, 710051, 'A', '窦性心动过速');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71005, 710052, 'B', '心房颤动');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71005, 710053, 'C', '阵发性室上性心动过速');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71005, 710054, 'D', '室性心动过速');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71005, 710055, 'E', '心室扑动');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7106, 1, 2, '', 6);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71006, 7106, '女，60岁。高血压病史12年，未规律服药。今晨突发剧烈头痛、频繁呕吐，随后意识模糊。查体：BP 230/130 mmHg，眼底视乳头水肿，无肢体瘫痪。头颅CT未见出血和梗死灶。最可能的诊断是', 'C', '血压急剧升高，出现以脑水肿为主的剧烈头痛、呕吐、意识障碍和视乳头水肿，无局灶性神经体征，头颅CT排除出血和梗死，符合高血压脑病。', '0', 1, 2, '高血压急症');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71006, 710061, 'A', '脑出血');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71006, 710062, 'B', '蛛网膜下腔出血');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71006, 710063, 'C', '高血压脑病');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71006, 710064, 'D', '脑梗死');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71006, 710065, 'E', '偏头痛');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7107, 1, 3, '男，52岁。吸烟30年。反复咳嗽、咳痰10年，近2年活动后气短。肺功能检查：吸入支气管舒张剂后FEV1/FVC为58%，FEV1占预计值的62%。', 7);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71007, 7107, '该患者最可能的诊断是', 'B', '长期吸烟，慢性咳嗽、咳痰和进行性气短，吸入支气管舒张剂后FEV1/FVC<70%，存在持续气流受限，可诊断慢阻肺。', '0', 1, 1, '慢阻肺诊断');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71007, 710071, 'A', '单纯型慢性支气管炎');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71007, 710072, 'B', '慢性阻塞性肺疾病');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71007, 710073, 'C', '支气管哮喘');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71007, 710074, 'D', '支气管扩张症');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71007, 710075, 'E', '特发性肺纤维化');
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71008, 7107, '按肺功能分级，该患者气流受限的严重程度为', 'B', '在FEV1/FVC<70%的前提下，按FEV1占预计值百分比分级：≥80%为轻度，50%～79%为中度，30%～49%为重度，<30%为极重度。本例62%属中度。', '0', 2, 2, '慢阻肺分级');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71008, 710081, 'A', '轻度');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71008, 710082, 'B', '中度');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71008, 710083, 'C', '重度');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71008, 710084, 'D', '极重度');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71008, 710085, 'E', '无法判断');
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71009, 7107, '延缓该患者肺功能下降最有效的措施是', 'A', '戒烟是预防慢阻肺发生和延缓肺功能进行性下降最重要、最有效的措施，任何阶段戒烟都能获益。', '0', 3, 1, '慢阻肺预防');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71009, 710091, 'A', '戒烟');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71009, 710092, 'B', '长期口服抗生素');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71009, 710093, 'C', '长期口服糖皮质激素');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71009, 710094, 'D', '长期家庭氧疗');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71009, 710095, 'E', '规律服用止咳药');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7108, 1, 6, '', 8);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71010, 7108, '二氢吡啶类钙通道阻滞剂降压的特点有', 'ABC', '钙通道阻滞剂降压起效较快、疗效较强，对血脂、血糖等代谢无明显不良影响，可用于合并稳定型心绞痛、老年单纯收缩期高血压的患者。刺激性干咳是ACEI的不良反应，双侧肾动脉狭窄禁用的是ACEI和ARB。', '0', 1, 2, '降压药');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71010, 710101, 'A', '降压起效较快，作用较强');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71010, 710102, 'B', '对血脂、血糖代谢无明显影响');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71010, 710103, 'C', '可用于合并稳定型心绞痛的患者');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71010, 710104, 'D', '常见刺激性干咳');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71010, 710105, 'E', '双侧肾动脉狭窄者禁用');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7109, 1, 6, '', 9);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71011, 7109, '属于左心衰竭临床表现的有', 'ABC', '左心衰竭以肺淤血和心输出量降低为主，表现为各种程度的呼吸困难、咳粉红色泡沫样痰、肺部湿啰音等。肝颈静脉反流征阳性和双下肢凹陷性水肿是体循环淤血的表现，见于右心衰竭。', '0', 1, 1, '心力衰竭');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71011, 710111, 'A', '劳力性呼吸困难');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71011, 710112, 'B', '咳粉红色泡沫样痰');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71011, 710113, 'C', '双肺湿啰音');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71011, 710114, 'D', '肝颈静脉反流征阳性');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71011, 710115, 'E', '双下肢凹陷性水肿');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7110, 1, 7, '', 10);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71012, 7110, '咳砖红色胶冻样痰，常见于', 'C', '肺炎克雷伯杆菌肺炎的痰液黏稠、含血，呈砖红色胶冻样。', '0', 1, 1, '肺炎病原体');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71012, 710121, 'A', '肺炎链球菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71012, 710122, 'B', '金黄色葡萄球菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71012, 710123, 'C', '肺炎克雷伯杆菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71012, 710124, 'D', '肺炎支原体');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71012, 710125, 'E', '铜绿假单胞菌');
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71013, 7110, '起病急骤、中毒症状重，胸部X线片可见多发液气囊腔和肺气囊，常见于', 'B', '金黄色葡萄球菌肺炎病情重，常有脓血痰，X线片阴影易变，可见液气囊腔和肺气囊。', '0', 2, 2, '肺炎病原体');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71013, 710131, 'A', '肺炎链球菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71013, 710132, 'B', '金黄色葡萄球菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71013, 710133, 'C', '肺炎克雷伯杆菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71013, 710134, 'D', '肺炎支原体');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71013, 710135, 'E', '铜绿假单胞菌');
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (71014, 7110, '冷凝集试验阳性，对β-内酰胺类抗生素治疗无效，常见于', 'D', '肺炎支原体无细胞壁，β-内酰胺类抗生素无效，约半数患者冷凝集试验阳性，治疗首选大环内酯类。', '0', 3, 1, '肺炎病原体');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71014, 710141, 'A', '肺炎链球菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71014, 710142, 'B', '金黄色葡萄球菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71014, 710143, 'C', '肺炎克雷伯杆菌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71014, 710144, 'D', '肺炎支原体');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (71014, 710145, 'E', '铜绿假单胞菌');

-- 押题卷（二）

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7201, 2, 1, '', 1);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72001, 7201, '各种可兴奋细胞发生兴奋时，共有的标志是', 'C', '神经、肌肉和腺细胞兴奋时的外在表现各不相同，但都首先产生动作电位，因此动作电位是细胞兴奋的共同标志。', '0', 1, 1, '兴奋性');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72001, 720011, 'A', '肌肉收缩');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72001, 720012, 'B', '腺体分泌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72001, 720013, 'C', '产生动作电位');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72001, 720014, 'D', '产生局部电位');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72001, 720015, 'E', '离子通道开放');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7202, 2, 1, '', 2);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72002, 7202, '心室肌细胞有效不应期的长短主要取决于', 'B', '心室肌动作电位的平台期（2期）持续时间长，使动作电位时程和有效不应期都很长，所以有效不应期的长短主要取决于平台期的长短。', '0', 1, 2, '心肌兴奋性');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72002, 720021, 'A', '动作电位0期去极化的速度');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72002, 720022, 'B', '动作电位2期的长短');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72002, 720023, 'C', '阈电位水平的高低');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72002, 720024, 'D', '钠泵功能的强弱');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72002, 720025, 'E', '静息电位水平的高低');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7203, 2, 1, '', 3);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72003, 7203, '我国高血压患者最常见的并发症是', 'A', '脑卒中是我国高血压患者最主要的并发症，控制血压是预防脑卒中最重要的措施。心力衰竭、慢性肾脏病、主动脉夹层等也是重要并发症。', '0', 1, 1, '高血压并发症');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72003, 720031, 'A', '脑卒中');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72003, 720032, 'B', '心力衰竭');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72003, 720033, 'C', '慢性肾衰竭');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72003, 720034, 'D', '主动脉夹层');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72003, 720035, 'E', '视网膜病变');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7204, 2, 2, '', 4);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72004, 7204, '男，24岁。发热、咳嗽5天，为阵发性刺激性干咳，痰少，伴咽痛和肌肉酸痛。胸部X线片示右下肺斑片状浸润影。血白细胞7.5×10^9/L，冷凝集试验阳性（1:64）。首选的治疗药物是', 'B', '青年人，刺激性干咳为主，肺部体征少而X线改变明显，白细胞不高，冷凝集试验阳性，考虑肺炎支原体肺炎。支原体无细胞壁，首选大环内酯类如阿奇霉素，耐药时可选用多西环素或呼吸喹诺酮类。', '0', 1, 2, '支原体肺炎');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72004, 720041, 'A', '青霉素G');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72004, 720042, 'B', '阿奇霉素');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72004, 720043, 'C', '头孢唑林');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72004, 720044, 'D', '甲硝唑');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72004, 720045, 'E', '氨曲南');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7205, 2, 4, '女，67岁。高血压病史20年，未规律服药。2小时前情绪激动后突发胸骨后撕裂样剧痛，向背部放射，伴大汗。查体：右上肢血压200/110 mmHg，左上肢血压150/90 mmHg，心率110次/分，主动脉瓣区可闻及舒张期杂音。心电图未见ST段抬高。', 5);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72005, 7205, '该患者最可能的诊断是', 'B', '长期高血压，突发撕裂样胸背痛，双上肢血压明显不等，新出现主动脉瓣关闭不全的舒张期杂音，心电图无ST段抬高，应高度怀疑主动脉夹层。', '0', 1, 2, '主动脉夹层');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72005, 720051, 'A', '急性心肌梗死');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72005, 720052, 'B', '主动脉夹层');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72005, 720053, 'C', '急性肺栓塞');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72005, 720054, 'D', '自发性气胸');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72005, 720055, 'E', '急性心包炎');
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72006, 7205, '为明确诊断，首选的检查是', 'A', '主动脉CT血管成像能迅速显示内膜片、真假腔及累及范围，是诊断主动脉夹层的首选检查。', '0', 2, 2, '主动脉夹层');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72006, 720061, 'A', '主动脉CT血管成像');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72006, 720062, 'B', '冠状动脉造影');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72006, 720063, 'C', '运动负荷心电图');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72006, 720064, 'D', '肺通气灌注显像');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72006, 720065, 'E', '心肌酶谱测定');
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72007, 7205, '确诊后应立即采取的措施有（多选）', 'ABC', '主动脉夹层的初始处理是有效镇痛、迅速降低血压和心率，以减轻主动脉壁所受的剪切力，防止夹层扩展和破裂。溶栓和抗凝会加重出血，属于禁忌。', '0', 3, 3, '主动脉夹层');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72007, 720071, 'A', '静脉注射吗啡镇痛');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72007, 720072, 'B', '静脉应用降压药物迅速降压');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72007, 720073, 'C', '静脉应用β受体阻滞剂控制心率');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72007, 720074, 'D', '立即静脉溶栓治疗');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72007, 720075, 'E', '立即大剂量肝素抗凝');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7206, 2, 6, '', 6);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72008, 7206, '慢阻肺急性加重住院治疗时，可以选用的措施有', 'ABCD', '慢阻肺急性加重的治疗包括：支气管舒张剂、有细菌感染证据时使用抗菌药物、短期全身应用糖皮质激素、控制性低浓度氧疗，必要时机械通气。镇静剂可抑制呼吸，加重CO2潴留，应避免使用。', '0', 1, 2, '慢阻肺急性加重');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72008, 720081, 'A', '吸入支气管舒张剂');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72008, 720082, 'B', '根据病原菌选用抗菌药物');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72008, 720083, 'C', '短期全身应用糖皮质激素');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72008, 720084, 'D', '控制性低浓度氧疗');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72008, 720085, 'E', '大剂量镇静剂帮助睡眠');

INSERT INTO ytCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (7207, 2, 7, '', 7);
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72009, 7207, '自律性最高的是', 'A', '窦房结P细胞4期自动去极化速度最快，自律性最高，是心脏的正常起搏点。', '0', 1, 1, '心肌生理特性');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72009, 720091, 'A', '窦房结');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72009, 720092, 'B', '心房肌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72009, 720093, 'C', '房室交界');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72009, 720094, 'D', '浦肯野纤维');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72009, 720095, 'E', '心室肌');
INSERT INTO ytQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (72010, 7207, '兴奋传导速度最快的是', 'D', '浦肯野纤维细胞直径大、缝隙连接多，传导速度可达每秒4 m，使兴奋几乎同时到达全部心室肌。房室交界传导最慢。', '0', 2, 1, '心肌生理特性');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72010, 720101, 'A', '窦房结');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72010, 720102, 'B', '心房肌');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72010, 720103, 'C', '房室交界');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72010, 720104, 'D', '浦肯野纤维');
INSERT INTO ytQueOpt (queId, optId, optName, optText) VALUES (72010, 720105, 'E', '心室肌');
