-- 生理学: question groups, questions and options.
-- Ids: group = section * 100 + n, question = section * 1000 + n,
-- option = question * 10 + position. Every question of a B1 group carries
-- its own copy of the group's shared options.

-- 第一节 细胞膜的物质转运功能 (111)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11101, 111, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111001, 11101, '葡萄糖进入红细胞的跨膜转运方式是', 'C', '葡萄糖顺浓度梯度进入红细胞，需借助膜上的葡萄糖转运体，不直接消耗能量，属于经载体的易化扩散。小肠上皮和肾小管上皮吸收葡萄糖则是与Na+同向转运的继发性主动转运，注意区别。', '0', 1, 1, '易化扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111001, 1110011, 'A', '单纯扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111001, 1110012, 'B', '经通道的易化扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111001, 1110013, 'C', '经载体的易化扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111001, 1110014, 'D', '原发性主动转运');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111001, 1110015, 'E', '入胞作用');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11102, 111, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111002, 11102, '钠泵每分解1分子ATP，可以', 'B', '钠泵即Na+-K+依赖式ATP酶，每分解1分子ATP可将3个Na+移出细胞，同时将2个K+移入细胞，因而具有生电作用，并维持细胞内高K+、细胞外高Na+的不均衡分布。', '0', 1, 1, '钠泵');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111002, 1110021, 'A', '移出2个Na+，移入3个K+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111002, 1110022, 'B', '移出3个Na+，移入2个K+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111002, 1110023, 'C', '移出3个Na+，移入3个K+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111002, 1110024, 'D', '移出2个Na+，移入2个K+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111002, 1110025, 'E', '移出1个Na+，移入1个K+');

-- An earlier wording of 111001, withdrawn.
INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11103, 111, 1, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111003, 11103, '葡萄糖通过红细胞膜属于哪种转运', 'C', '经载体的易化扩散。', '1', 1, 1, '易化扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111003, 1110031, 'A', '单纯扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111003, 1110032, 'B', '主动转运');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111003, 1110033, 'C', '易化扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111003, 1110034, 'D', '出胞作用');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111003, 1110035, 'E', '入胞作用');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11104, 111, 2, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111004, 11104, '男，62岁。慢性心力衰竭，长期服用地高辛，近3日出现恶心、呕吐、视物发黄，心电图示频发室性期前收缩，考虑洋地黄中毒。地高辛直接抑制的膜蛋白是', 'B', '强心苷类药物与心肌细胞膜上的Na+-K+-ATP酶（钠泵）结合并抑制其活性，使细胞内Na+增多，经钠-钙交换使细胞内Ca2+增多而增强心肌收缩力。剂量过大时钠泵过度抑制，细胞内失K+，易诱发各种心律失常。', '0', 1, 2, '钠泵');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111004, 1110041, 'A', '电压门控钠通道');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111004, 1110042, 'B', 'Na+-K+-ATP酶（钠泵）');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111004, 1110043, 'C', '肌浆网钙泵');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111004, 1110044, 'D', '葡萄糖转运体');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111004, 1110045, 'E', 'N型乙酰胆碱受体');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11105, 111, 6, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111005, 11105, '下列属于继发性主动转运的有', 'ABC', '继发性主动转运所需能量间接来自钠泵建立的Na+浓度梯度。小肠上皮吸收葡萄糖、肾小管重吸收氨基酸均为Na+同向转运，Na+-Ca2+交换为逆向转运，三者都属继发性主动转运。钠泵直接分解ATP，为原发性主动转运，O2跨膜为单纯扩散。', '0', 1, 2, '主动转运');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111005, 1110051, 'A', '小肠黏膜上皮吸收葡萄糖');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111005, 1110052, 'B', '肾小管上皮细胞重吸收氨基酸');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111005, 1110053, 'C', '心肌细胞膜上的Na+-Ca2+交换');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111005, 1110054, 'D', '钠泵转运Na+和K+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111005, 1110055, 'E', 'O2进入肺泡毛细血管');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11106, 111, 10, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111006, 11106, 'O2和CO2等脂溶性小分子通过细胞膜的方式是______。', '单纯扩散', '脂溶性小分子可直接溶于脂质双层，顺浓度差扩散，既不需要膜蛋白帮助，也不消耗能量。', '0', 1, 1, '单纯扩散');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11107, 111, 10, '', 7);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111007, 11107, '钠泵的化学本质是______，它每分解1分子ATP可将______个Na+移出细胞。', 'Na+-K+依赖式ATP酶||3', '钠泵是镶嵌在细胞膜上的Na+-K+依赖式ATP酶，每分解1分子ATP移出3个Na+、移入2个K+。', '0', 1, 1, '钠泵');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11108, 111, 11, '', 8);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (111008, 11108, '易化扩散是顺浓度梯度进行的，不需要细胞代谢直接提供能量。', 'A', '易化扩散借助通道或载体蛋白顺浓度梯度（或电化学梯度）进行，属于被动转运，所需能量来自浓度差本身。', '0', 1, 1, '易化扩散');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111008, 1110081, 'A', '正确');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (111008, 1110082, 'B', '错误');

-- 第二节 细胞的生物电现象 (112)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11201, 112, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (112001, 11201, '神经细胞静息电位的形成主要是由于', 'B', '安静时细胞膜对K+的通透性最大，K+顺浓度差外流，形成内负外正的电位差，静息电位接近K+的平衡电位。钠泵的生电作用只贡献很小一部分。', '0', 1, 1, '静息电位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112001, 1120011, 'A', 'Na+内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112001, 1120012, 'B', 'K+外流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112001, 1120013, 'C', 'Ca2+内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112001, 1120014, 'D', 'Cl-内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112001, 1120015, 'E', '钠泵的生电作用');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11202, 112, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (112002, 11202, '神经纤维动作电位上升支（去极化相）的形成主要是由于', 'A', '膜电位去极化达到阈电位时，电压门控Na+通道大量开放，Na+快速内流形成动作电位的上升支，其峰值接近Na+的平衡电位。', '0', 1, 1, '动作电位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112002, 1120021, 'A', 'Na+内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112002, 1120022, 'B', 'K+外流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112002, 1120023, 'C', 'Ca2+内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112002, 1120024, 'D', 'K+内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112002, 1120025, 'E', 'Cl-外流');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11203, 112, 1, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (112003, 11203, '神经细胞处于绝对不应期时，其兴奋性', 'A', '绝对不应期内Na+通道处于失活状态，无论多强的刺激都不能再次引发动作电位，兴奋性为零。相对不应期兴奋性低于正常，超常期则略高于正常。', '0', 1, 1, '不应期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112003, 1120031, 'A', '为零');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112003, 1120032, 'B', '低于正常');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112003, 1120033, 'C', '高于正常');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112003, 1120034, 'D', '与正常相同');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112003, 1120035, 'E', '先低于正常后高于正常');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11204, 112, 2, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (112004, 11204, '男，45岁。慢性肾衰竭，少尿3天，查血清钾7.2 mmol/L（正常3.5～5.5 mmol/L）。此时其骨骼肌细胞静息电位的变化是', 'B', '细胞外K+浓度升高使细胞内外K+浓度差减小，K+外流的驱动力减弱，静息电位绝对值减小（去极化）。严重高钾时Na+通道失活，反而使兴奋性降低，可出现肌无力和心脏停搏。', '0', 1, 2, '静息电位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112004, 1120041, 'A', '绝对值增大');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112004, 1120042, 'B', '绝对值减小');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112004, 1120043, 'C', '保持不变');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112004, 1120044, 'D', '先增大后减小');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112004, 1120045, 'E', '变为内正外负');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11205, 112, 6, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (112005, 11205, '关于动作电位的特点，正确的有', 'ABD', '动作电位具有“全或无”现象，在同一细胞上作不衰减性传导，并且存在不应期，因此不能发生总和，其幅度也不随刺激强度增大而增大。可以总和、幅度随刺激强度变化是局部电位的特点。', '0', 1, 2, '动作电位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112005, 1120051, 'A', '具有“全或无”现象');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112005, 1120052, 'B', '可作不衰减性传导');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112005, 1120053, 'C', '相邻的两次动作电位可以总和');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112005, 1120054, 'D', '存在不应期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112005, 1120055, 'E', '幅度随刺激强度增大而增大');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11206, 112, 12, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (112006, 11206, '阈电位', '能使细胞膜上电压门控Na+通道大量开放、从而触发动作电位的临界膜电位值，一般比静息电位的绝对值小10～20 mV。', '膜电位去极化达到阈电位后，Na+内流与去极化之间形成正反馈，动作电位便自动爆发。静息电位与阈电位的差值越小，细胞的兴奋性越高。', '0', 1, 1, '阈电位');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11207, 112, 11, '', 7);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (112007, 11207, '局部电位与动作电位一样，具有“全或无”的特点。', 'B', '局部电位是阈下刺激引起的小幅去极化，其幅度随刺激强度增大而增大，呈电紧张性扩布，可以总和，不具有“全或无”的特点。', '0', 1, 1, '局部电位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112007, 1120071, 'A', '正确');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (112007, 1120072, 'B', '错误');

-- 第三节 骨骼肌的收缩功能 (113)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11301, 113, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113001, 11301, '在骨骼肌兴奋-收缩耦联中起关键作用的离子是', 'C', '肌膜动作电位经横管传入，使终池（连接肌浆网）释放Ca2+，胞质Ca2+浓度升高并与肌钙蛋白结合，引发肌丝滑行。Ca2+是兴奋-收缩耦联的耦联因子。', '0', 1, 1, '兴奋-收缩耦联');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113001, 1130011, 'A', 'Na+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113001, 1130012, 'B', 'K+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113001, 1130013, 'C', 'Ca2+');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113001, 1130014, 'D', 'Cl-');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113001, 1130015, 'E', 'Mg2+');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11302, 113, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113002, 11302, '骨骼肌收缩时，肌节中长度保持不变的是', 'B', '按肌丝滑行学说，收缩时细肌丝向暗带中央滑行，粗、细肌丝本身长度都不变，因此暗带（A带）长度不变，明带和H带缩短，肌节随之缩短。', '0', 1, 2, '肌丝滑行');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113002, 1130021, 'A', '明带');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113002, 1130022, 'B', '暗带');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113002, 1130023, 'C', 'H带');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113002, 1130024, 'D', '肌节');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113002, 1130025, 'E', '明带和H带');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11303, 113, 2, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113003, 11303, '女，28岁。双眼睑下垂、视物重影2个月，症状晨轻暮重，新斯的明试验阳性。其神经-肌接头传递障碍的主要机制是', 'B', '重症肌无力是自身免疫病，体内产生抗乙酰胆碱受体抗体，使接头后膜上的N2型乙酰胆碱受体数目减少、功能受损，终板电位减小而不能触发肌细胞动作电位。新斯的明抑制胆碱酯酶，可使症状暂时改善。', '0', 1, 2, '神经-肌接头');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113003, 1130031, 'A', '接头前膜释放乙酰胆碱减少');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113003, 1130032, 'B', '接头后膜乙酰胆碱受体数目减少');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113003, 1130033, 'C', '胆碱酯酶活性异常增高');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113003, 1130034, 'D', '肌膜电压门控钠通道失活');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113003, 1130035, 'E', '肌浆网释放Ca2+障碍');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11304, 113, 7, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113004, 11304, '与Ca2+结合后启动肌丝滑行的是', 'B', '肌钙蛋白的C亚单位与Ca2+结合后发生构象变化，牵动原肌球蛋白移位，暴露肌动蛋白上的结合位点，横桥得以与之结合。', '0', 1, 2, '肌丝蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113004, 1130041, 'A', '乙酰胆碱');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113004, 1130042, 'B', '肌钙蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113004, 1130043, 'C', '原肌球蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113004, 1130044, 'D', '肌球蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113004, 1130045, 'E', '钙调蛋白');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113005, 11304, '肌肉安静时掩盖肌动蛋白上横桥结合位点的是', 'C', '安静时原肌球蛋白沿细肌丝走行，遮盖肌动蛋白上与横桥结合的位点，阻止横桥与肌动蛋白结合。', '0', 2, 2, '肌丝蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113005, 1130051, 'A', '乙酰胆碱');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113005, 1130052, 'B', '肌钙蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113005, 1130053, 'C', '原肌球蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113005, 1130054, 'D', '肌球蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113005, 1130055, 'E', '钙调蛋白');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113006, 11304, '构成粗肌丝、其头部具有ATP酶活性的是', 'D', '粗肌丝由肌球蛋白分子组成，其头部形成横桥，能与肌动蛋白可逆结合，并具有ATP酶活性，分解ATP为横桥摆动提供能量。', '0', 3, 2, '肌丝蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113006, 1130061, 'A', '乙酰胆碱');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113006, 1130062, 'B', '肌钙蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113006, 1130063, 'C', '原肌球蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113006, 1130064, 'D', '肌球蛋白');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (113006, 1130065, 'E', '钙调蛋白');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11305, 113, 10, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113007, 11305, '骨骼肌收缩和舒张的基本功能单位是______，即相邻两条Z线之间的区段。', '肌节', '肌节由中间的暗带和两侧各1/2的明带组成，安静时长度约2.0～2.2 μm。', '0', 1, 1, '肌节');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (11306, 113, 14, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (113008, 11306, '简述骨骼肌兴奋-收缩耦联的主要过程。', '（1）肌膜上的动作电位沿横管膜传导至肌细胞深部。（2）横管膜上的L型钙通道（二氢吡啶受体）感受膜电位变化而发生构象改变，激活连接肌浆网膜上的钙释放通道（雷诺丁受体），终池内的Ca2+释放入胞质。（3）胞质Ca2+浓度升高，Ca2+与肌钙蛋白结合，引起肌丝滑行和肌肉收缩。（4）肌浆网膜上的钙泵将Ca2+回收，胞质Ca2+浓度下降，肌肉舒张。', '答题要点为“三个步骤加一个回收”：动作电位沿横管传导、三联管处的信息传递和Ca2+释放、肌浆网对Ca2+的回收。', '0', 1, 2, '兴奋-收缩耦联');

-- 第一节 心脏的泵血功能 (121)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12101, 121, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121001, 12101, '一个心动周期中，心室内压上升速度最快的时期是', 'B', '等容收缩期心室肌强烈收缩，而房室瓣和动脉瓣均处于关闭状态，心室容积不变，室内压急剧升高，是室内压上升速度最快的时期。', '0', 1, 1, '心动周期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121001, 1210011, 'A', '心房收缩期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121001, 1210012, 'B', '等容收缩期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121001, 1210013, 'C', '快速射血期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121001, 1210014, 'D', '减慢射血期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121001, 1210015, 'E', '等容舒张期');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12102, 121, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121002, 12102, '健康成年人安静时左心室射血分数的正常范围约为', 'C', '射血分数是每搏输出量占心室舒张末期容积的百分比，健康成年人约为55%～65%。心室功能减退、心室扩大时，每搏输出量可能变化不大，但射血分数已明显下降，因此它比每搏输出量更能反映心脏泵血功能。', '0', 1, 1, '射血分数');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121002, 1210021, 'A', '30%～40%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121002, 1210022, 'B', '40%～50%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121002, 1210023, 'C', '55%～65%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121002, 1210024, 'D', '70%～80%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121002, 1210025, 'E', '85%～95%');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12103, 121, 1, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121003, 12103, '心指数是指', 'C', '心输出量与体表面积成正比，以单位体表面积计算的心输出量称为心指数，通常指安静和空腹时的数值（静息心指数），中等身材成年人约为3.0～3.5 L/(min·m2)。', '0', 1, 1, '心输出量');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121003, 1210031, 'A', '每千克体重的每搏输出量');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121003, 1210032, 'B', '每平方米体表面积的每搏输出量');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121003, 1210033, 'C', '安静空腹时每平方米体表面积的每分心输出量');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121003, 1210034, 'D', '剧烈运动时的最大心输出量');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121003, 1210035, 'E', '每搏输出量与心室舒张末期容积之比');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12104, 121, 3, '男，60岁。高血压病史10年。超声心动图测得左心室舒张末期容积140 ml，收缩末期容积84 ml，心率75次/分。', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121004, 12104, '该患者左心室的每搏输出量约为', 'C', '每搏输出量 = 舒张末期容积 - 收缩末期容积 = 140 - 84 = 56 ml。', '0', 1, 2, '每搏输出量');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121004, 1210041, 'A', '84 ml');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121004, 1210042, 'B', '70 ml');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121004, 1210043, 'C', '56 ml');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121004, 1210044, 'D', '140 ml');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121004, 1210045, 'E', '224 ml');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121005, 12104, '该患者的射血分数约为', 'B', '射血分数 = 每搏输出量 / 舒张末期容积 × 100% = 56 / 140 × 100% = 40%，低于正常（55%～65%），提示左心室收缩功能减退。', '0', 2, 2, '射血分数');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121005, 1210051, 'A', '25%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121005, 1210052, 'B', '40%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121005, 1210053, 'C', '55%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121005, 1210054, 'D', '60%');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121005, 1210055, 'E', '67%');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121006, 12104, '该患者安静时的心输出量约为', 'B', '心输出量 = 每搏输出量 × 心率 = 56 ml × 75次/分 = 4200 ml/min，约4.2 L/min。', '0', 3, 2, '心输出量');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121006, 1210061, 'A', '3.2 L/min');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121006, 1210062, 'B', '4.2 L/min');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121006, 1210063, 'C', '5.6 L/min');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121006, 1210064, 'D', '6.3 L/min');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121006, 1210065, 'E', '10.5 L/min');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12105, 121, 6, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121007, 12105, '关于等容舒张期，正确的有', 'ABCD', '等容舒张期开始于动脉瓣关闭，此时室内压仍高于房内压，房室瓣也处于关闭状态，心室肌舒张使室内压急剧下降而容积不变。直到室内压低于房内压、房室瓣开放，才进入心室充盈期。', '0', 1, 2, '心动周期');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121007, 1210071, 'A', '房室瓣处于关闭状态');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121007, 1210072, 'B', '动脉瓣处于关闭状态');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121007, 1210073, 'C', '心室内压急剧下降');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121007, 1210074, 'D', '心室容积基本不变');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121007, 1210075, 'E', '血液快速充盈心室');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12106, 121, 11, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (121008, 12106, '第一心音主要由房室瓣关闭引起，标志着心室收缩的开始。', 'A', '第一心音音调较低、持续时间较长，主要由房室瓣突然关闭引起的振动产生，标志心室收缩开始。第二心音主要由动脉瓣关闭产生，标志心室舒张开始。', '0', 1, 1, '心音');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121008, 1210081, 'A', '正确');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (121008, 1210082, 'B', '错误');

-- 第二节 心肌的生物电现象和生理特性 (122)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12201, 122, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (122001, 12201, '下图为心室肌细胞动作电位示意图，图中标注为“2”的时相主要由哪些离子流形成？[dongzuodianwei.png]', 'B', '心室肌动作电位分为0～4期。2期又称平台期，膜电位停滞于0 mV左右，主要由L型钙通道介导的Ca2+缓慢内流与K+外流处于平衡所致，是心室肌动作电位时程长、有效不应期长的主要原因。', '0', 1, 2, '心室肌动作电位');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122001, 1220011, 'A', 'Na+快速内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122001, 1220012, 'B', 'Ca2+缓慢内流与K+外流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122001, 1220013, 'C', 'K+快速外流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122001, 1220014, 'D', 'Cl-内流');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122001, 1220015, 'E', '钠泵活动增强');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12202, 122, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (122002, 12202, '心肌不会发生强直收缩的主要原因是', 'B', '心肌细胞的有效不应期特别长，一直延续到心肌收缩期结束后的舒张早期，在此期间任何刺激都不能使心肌再次兴奋和收缩，因此心肌不会发生强直收缩，保证了心脏收缩与舒张交替进行。', '0', 1, 1, '心肌兴奋性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122002, 1220021, 'A', '心肌是功能上的合胞体');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122002, 1220022, 'B', '心肌的有效不应期特别长');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122002, 1220023, 'C', '心肌具有自动节律性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122002, 1220024, 'D', '心肌收缩呈“全或无”式');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122002, 1220025, 'E', '心肌肌浆网不发达，贮存Ca2+少');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12203, 122, 1, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (122003, 12203, '正常情况下心脏的起搏点是', 'A', '窦房结P细胞的自律性最高（约每分钟100次），通过“抢先占领”和“超速驱动压抑”控制潜在起搏点，是正常的起搏点，由此形成的心律称为窦性心律。', '0', 1, 1, '自律性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122003, 1220031, 'A', '窦房结');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122003, 1220032, 'B', '心房肌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122003, 1220033, 'C', '房室交界');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122003, 1220034, 'D', '浦肯野纤维');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122003, 1220035, 'E', '心室肌');

-- Withdrawn question.
INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12204, 122, 1, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (122004, 12204, '心脏内兴奋传导速度最慢的部位是', 'C', '房室交界，尤其是结区，传导速度最慢。', '1', 1, 1, '传导性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122004, 1220041, 'A', '心房肌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122004, 1220042, 'B', '心室肌');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122004, 1220043, 'C', '房室交界');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122004, 1220044, 'D', '浦肯野纤维');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122004, 1220045, 'E', '左、右束支');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12205, 122, 6, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (122005, 12205, '心肌细胞具有的生理特性包括', 'ABCD', '心肌具有兴奋性、自律性、传导性和收缩性四种生理特性，前三者以生物电活动为基础，属于电生理特性，收缩性属于机械特性。分泌心房钠尿肽是心房肌的内分泌功能，不属于上述生理特性。', '0', 1, 1, '心肌生理特性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122005, 1220051, 'A', '自律性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122005, 1220052, 'B', '兴奋性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122005, 1220053, 'C', '传导性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122005, 1220054, 'D', '收缩性');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (122005, 1220055, 'E', '分泌性');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12206, 122, 10, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (122006, 12206, '兴奋通过房室交界时传导速度很慢，耗时较长，这一现象称为______，它保证了心房收缩完毕后心室才开始收缩。', '房-室延搁', '房室交界是兴奋由心房传向心室的唯一通道，其细胞体积小、缝隙连接少，传导速度慢。房-室延搁使心房和心室不会同时收缩，有利于心室充盈，但也使该处容易发生传导阻滞。', '0', 1, 1, '传导性');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12207, 122, 12, '', 7);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (122007, 12207, '代偿间歇', '在一次期前收缩之后，窦房结传来的下一次正常兴奋恰好落在期前兴奋的有效不应期内而不能引起心室兴奋和收缩，须待再下一次窦性兴奋传来才能恢复收缩，因此在期前收缩之后出现一段较长的心室舒张期，称为代偿间歇。', '期前收缩之后之所以出现代偿间歇，根本原因在于心肌的有效不应期特别长。窦性心率较慢时，下一次窦性兴奋可能落在有效不应期之后，则不出现代偿间歇。', '0', 1, 2, '期前收缩');

-- 第三节 动脉血压 (123)

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12301, 123, 1, '', 1);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123001, 12301, '一般情况下，舒张压的高低主要反映', 'C', '外周阻力增大时，心舒期血液流向外周的速度减慢，心舒期末存留在主动脉中的血量增多，舒张压升高明显。因此舒张压的高低主要反映外周阻力的大小，而收缩压的高低主要反映每搏输出量的多少。', '0', 1, 1, '动脉血压');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123001, 1230011, 'A', '每搏输出量的多少');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123001, 1230012, 'B', '心率的快慢');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123001, 1230013, 'C', '外周阻力的大小');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123001, 1230014, 'D', '大动脉弹性的好坏');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123001, 1230015, 'E', '循环血量的多少');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12302, 123, 1, '', 2);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123002, 12302, '我国健康青年人安静状态下的收缩压一般为', 'B', '我国健康青年人安静时收缩压为100～120 mmHg，舒张压为60～80 mmHg，脉压为30～40 mmHg。', '0', 1, 1, '动脉血压');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123002, 1230021, 'A', '90～100 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123002, 1230022, 'B', '100～120 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123002, 1230023, 'C', '120～140 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123002, 1230024, 'D', '140～160 mmHg');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123002, 1230025, 'E', '60～80 mmHg');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12303, 123, 2, '', 3);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123003, 12303, '女，35岁。车祸致脾破裂，腹腔内大量出血，血压由120/80 mmHg降至85/60 mmHg，心率120次/分。其血压下降的主要原因是', 'C', '循环系统平均充盈压取决于循环血量与血管系统容量的比例。大量失血使循环血量减少，静脉回心血量和心输出量随之减少，动脉血压下降。心率加快、外周阻力增大是机体的代偿反应。', '0', 1, 2, '动脉血压');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123003, 1230031, 'A', '心率减慢');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123003, 1230032, 'B', '外周阻力增大');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123003, 1230033, 'C', '循环血量减少');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123003, 1230034, 'D', '大动脉弹性增大');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123003, 1230035, 'E', '血液黏滞度升高');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12304, 123, 7, '', 4);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123004, 12304, '运动时动脉血压以收缩压升高为主、脉压增大，主要原因是', 'A', '每搏输出量增加时，心缩期射入主动脉的血量增多，收缩压明显升高，而舒张压升高较少，脉压增大。', '0', 1, 2, '影响动脉血压的因素');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123004, 1230041, 'A', '每搏输出量增加');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123004, 1230042, 'B', '心率加快');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123004, 1230043, 'C', '外周阻力增大');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123004, 1230044, 'D', '大动脉弹性降低');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123004, 1230045, 'E', '循环血量减少');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123005, 12304, '以舒张压升高为主、脉压减小，主要原因是', 'C', '外周阻力增大时，心舒期血液外流减慢，舒张压明显升高，收缩压升高较少，脉压减小。', '0', 2, 2, '影响动脉血压的因素');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123005, 1230051, 'A', '每搏输出量增加');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123005, 1230052, 'B', '心率加快');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123005, 1230053, 'C', '外周阻力增大');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123005, 1230054, 'D', '大动脉弹性降低');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123005, 1230055, 'E', '循环血量减少');
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123006, 12304, '老年人收缩压升高而舒张压降低，主要原因是', 'D', '老年人主动脉和大动脉管壁硬化，弹性贮器作用减弱，缓冲血压的能力下降，故收缩压升高、舒张压降低，脉压明显增大。', '0', 3, 2, '影响动脉血压的因素');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123006, 1230061, 'A', '每搏输出量增加');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123006, 1230062, 'B', '心率加快');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123006, 1230063, 'C', '外周阻力增大');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123006, 1230064, 'D', '大动脉弹性降低');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123006, 1230065, 'E', '循环血量减少');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12305, 123, 14, '', 5);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123007, 12305, '简述影响动脉血压的因素。', '（1）每搏输出量：主要影响收缩压，每搏输出量增加时收缩压明显升高，脉压增大。（2）心率：主要影响舒张压，心率加快时舒张压升高更明显，脉压减小。（3）外周阻力：主要影响舒张压，是影响舒张压的最重要因素。（4）主动脉和大动脉的弹性贮器作用：可减小脉压，弹性降低时收缩压升高、舒张压降低。（5）循环血量与血管系统容量的比例：循环血量减少或血管容量增大时，动脉血压下降。', '答题时每个因素都应说明其主要影响收缩压还是舒张压以及对脉压的影响。', '0', 1, 2, '影响动脉血压的因素');

INSERT INTO tCateList (cateListId, cateId, queTypeId, publicQueText, ord) VALUES (12306, 123, 11, '', 6);
INSERT INTO tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, difficulty, keyPoint) VALUES (123008, 12306, '在其他因素不变时，心率加快所引起的舒张压升高比收缩压升高更明显，脉压减小。', 'A', '心率加快时心舒期明显缩短，心舒期内流向外周的血量减少，心舒期末主动脉内存留的血量增多，舒张压升高明显。由于动脉血压升高使心缩期血流加快，收缩压升高不如舒张压显著，故脉压减小。', '0', 1, 2, '影响动脉血压的因素');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123008, 1230081, 'A', '正确');
INSERT INTO tQueOpt (queId, optId, optName, optText) VALUES (123008, 1230082, 'B', '错误');
