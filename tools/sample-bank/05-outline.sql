-- Exam outline. Ids are hierarchical: a top entry is "00" plus one digit,
-- each level below adds two digits to its parent's id. An entry whose
-- requirement is empty is a heading with entries below it, one with a
-- requirement is a leaf. The content is shown as HTML.

INSERT INTO examOutline (id, title, requirement, content) VALUES ('001', '生理学', '', '<h3>生理学</h3><p>生理学是研究机体正常生命活动规律的科学，是临床各学科的基础。</p>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('00101', '细胞的基本功能', '', '<h3>细胞的基本功能</h3><p>本单元包括细胞膜的物质转运、细胞的信号转导、细胞的生物电现象和肌细胞的收缩，是理解各器官系统功能的基础，历年考试分值稳定。</p>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0010101', '细胞膜的物质转运功能', '掌握', '<h3>细胞膜的物质转运功能</h3><p>要求：掌握</p><ul><li>单纯扩散的概念、转运的物质和影响因素</li><li>经通道和经载体易化扩散的特点</li><li>原发性主动转运与钠泵的作用及生理意义</li><li>继发性主动转运的概念和实例</li><li>出胞和入胞</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0010102', '细胞的生物电现象', '掌握', '<h3>细胞的生物电现象</h3><p>要求：掌握</p><ul><li>静息电位的概念和产生机制</li><li>动作电位的概念、特点和产生机制</li><li>阈电位、局部电位与兴奋性的变化</li><li>动作电位在同一细胞上的传导</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0010103', '骨骼肌的收缩功能', '熟悉', '<h3>骨骼肌的收缩功能</h3><p>要求：熟悉</p><ul><li>神经-肌接头处的兴奋传递</li><li>兴奋-收缩耦联的过程和Ca2+的作用</li><li>肌丝滑行的基本过程</li><li>影响骨骼肌收缩的主要因素</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('00102', '血液循环', '', '<h3>血液循环</h3><p>本单元是生理学的重点，心脏的泵血功能、心肌的生物电和动脉血压是每年必考的内容。</p>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0010201', '心脏的泵血功能', '掌握', '<h3>心脏的泵血功能</h3><p>要求：掌握</p><ul><li>心动周期中心室内压、容积和瓣膜的变化</li><li>每搏输出量、射血分数、心输出量与心指数</li><li>影响心输出量的因素</li><li>心音的产生和意义</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0010202', '心肌的生物电现象和生理特性', '掌握', '<h3>心肌的生物电现象和生理特性</h3><p>要求：掌握</p><ul><li>心室肌细胞动作电位各期的离子基础</li><li>自律细胞的动作电位和自律性</li><li>心肌的兴奋性、传导性和收缩性</li><li>期前收缩与代偿间歇</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0010203', '动脉血压', '掌握', '<h3>动脉血压</h3><p>要求：掌握</p><ul><li>动脉血压的概念和正常值</li><li>动脉血压的形成</li><li>影响动脉血压的因素</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('002', '内科学', '', '<h3>内科学</h3><p>内科学在临床执业医师考试中所占比例最大，以常见病、多发病的诊断与治疗为重点。</p>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('00201', '循环系统疾病', '', '<h3>循环系统疾病</h3><p>重点掌握心力衰竭、心律失常、高血压的诊断和治疗原则，注意心电图的识别。</p>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0020101', '心力衰竭', '掌握', '<h3>心力衰竭</h3><p>要求：掌握</p><ul><li>心力衰竭的病因和诱因</li><li>左心衰竭和右心衰竭的临床表现</li><li>NYHA心功能分级</li><li>慢性心力衰竭的药物治疗</li><li>急性左心衰竭的抢救</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0020102', '心律失常', '掌握', '<h3>心律失常</h3><p>要求：掌握</p><ul><li>心房颤动的临床表现、心电图特点和抗凝治疗</li><li>阵发性室上性心动过速的诊断和处理</li><li>室性心动过速的诊断和处理</li><li>房室传导阻滞的心电图特点</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0020103', '原发性高血压', '掌握', '<h3>原发性高血压</h3><p>要求：掌握</p><ul><li>高血压的诊断标准和分级</li><li>心血管风险分层</li><li>常用降压药物的适应证、禁忌证和不良反应</li><li>高血压急症的处理</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('00202', '呼吸系统疾病', '', '<h3>呼吸系统疾病</h3><p>重点掌握慢性阻塞性肺疾病、支气管哮喘和肺炎，注意肺功能检查和血气分析的判读。</p>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0020201', '慢性阻塞性肺疾病', '掌握', '<h3>慢性阻塞性肺疾病</h3><p>要求：掌握</p><ul><li>病因和发病机制</li><li>临床表现和肺功能诊断标准</li><li>稳定期治疗与长期家庭氧疗</li><li>急性加重的处理</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0020202', '支气管哮喘', '掌握', '<h3>支气管哮喘</h3><p>要求：掌握</p><ul><li>临床表现和诊断</li><li>与心源性哮喘的鉴别</li><li>控制药物和缓解药物</li><li>急性发作的处理</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('0020203', '肺炎', '掌握', '<h3>肺炎</h3><p>要求：掌握</p><ul><li>肺炎的分类</li><li>肺炎链球菌肺炎的临床表现和治疗</li><li>其他常见细菌性肺炎和支原体肺炎的特点</li><li>重症肺炎的判断</li></ul>');
INSERT INTO examOutline (id, title, requirement, content) VALUES ('00203', '心肺疾病常用检查', '熟悉', '<h3>心肺疾病常用检查</h3><p>要求：熟悉</p><ul><li>常见心律失常的心电图识别</li><li>超声心动图的主要指标</li><li>肺功能检查的主要指标</li><li>动脉血气分析的判读</li></ul>');
