-- Tables of a question bank ("MedicalDB.db").
-- The program reads several tables with "select *" and takes the columns by
-- position, so the column order below is part of the file format:
--   tCate       columns 0, 1, 2 are cateId, cateName, faId, column 8 is read too
--   tCateList   cateListId, cateId, queTypeId, publicQueText come first
--   tQue/ytQue  queId first, the repair merge refreshes the 2nd to 9th
--               columns from a newer bank and keeps the 10th onward, so the
--               content columns fill positions 2 to 9 and the user's own
--               columns start at position 10
--   tQueType    queTypeId, queTypeName, memo, two integers, exam_count
--   examOutline id, title, requirement first, content is read by name
--   ConfigTable Key, V1 .. V5
-- Codes and flags are short texts ('0', '1', '001'), ids are integers.
-- sysConfig deliberately has no unique key: storing a key whose value is
-- empty adds a row.

CREATE TABLE tCate (
    cateId    INTEGER PRIMARY KEY,
    cateName  TEXT NOT NULL,
    faId      INTEGER NOT NULL DEFAULT 0,
    ord       INTEGER NOT NULL DEFAULT 0,
    choose    TEXT DEFAULT '0',
    cateLevel INTEGER,
    memo      TEXT,
    verNo     TEXT,
    cateCode  TEXT
);

CREATE TABLE tCateList (
    cateListId    INTEGER PRIMARY KEY,
    cateId        INTEGER NOT NULL,
    queTypeId     INTEGER NOT NULL,
    publicQueText TEXT DEFAULT '',
    ord           INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tQue (
    queId      INTEGER PRIMARY KEY,
    cateListId INTEGER NOT NULL,
    queText    TEXT,
    answer     TEXT,
    prompt     TEXT DEFAULT '',
    IsDel      TEXT DEFAULT '0',
    ord        INTEGER NOT NULL DEFAULT 0,
    difficulty INTEGER DEFAULT 1,
    keyPoint   TEXT DEFAULT '',
    userStatus TEXT DEFAULT '0',
    userAnswer TEXT,
    userTime   TEXT,
    userNote   TEXT,
    userFav    TEXT DEFAULT '0'
);

CREATE TABLE tQueOpt (
    queId   INTEGER NOT NULL,
    optId   INTEGER PRIMARY KEY,
    optName TEXT NOT NULL,
    optText TEXT
);

CREATE TABLE tQueType (
    queTypeId   INTEGER PRIMARY KEY,
    queTypeName TEXT NOT NULL,
    memo        TEXT,
    sortNo      INTEGER DEFAULT 0,
    groupFlag   INTEGER DEFAULT 0,
    exam_count  INTEGER DEFAULT 0
);

CREATE TABLE examOutline (
    id          TEXT PRIMARY KEY,
    title       TEXT NOT NULL,
    requirement TEXT DEFAULT '',
    content     TEXT DEFAULT ''
);

CREATE TABLE ytCate (
    cateId   INTEGER PRIMARY KEY,
    cateName TEXT NOT NULL,
    faId     INTEGER NOT NULL DEFAULT 0,
    ord      INTEGER NOT NULL DEFAULT 0,
    H_type   TEXT DEFAULT '0'
);

CREATE TABLE ytCateList (
    cateListId    INTEGER PRIMARY KEY,
    cateId        INTEGER NOT NULL,
    queTypeId     INTEGER NOT NULL,
    publicQueText TEXT DEFAULT '',
    ord           INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ytQue (
    queId      INTEGER PRIMARY KEY,
    cateListId INTEGER NOT NULL,
    queText    TEXT,
    answer     TEXT,
    prompt     TEXT DEFAULT '',
    IsDel      TEXT DEFAULT '0',
    ord        INTEGER NOT NULL DEFAULT 0,
    difficulty INTEGER DEFAULT 1,
    keyPoint   TEXT DEFAULT '',
    userStatus TEXT DEFAULT '0',
    userAnswer TEXT,
    userTime   TEXT,
    userNote   TEXT,
    userFav    TEXT DEFAULT '0'
);

CREATE TABLE ytQueOpt (
    queId   INTEGER NOT NULL,
    optId   INTEGER PRIMARY KEY,
    optName TEXT NOT NULL,
    optText TEXT
);

CREATE TABLE tQueLog (
    lsh        INTEGER PRIMARY KEY AUTOINCREMENT,
    queId      INTEGER,
    type       TEXT,
    userStatus TEXT,
    userAnswer TEXT,
    userTime   TEXT,
    userNote   TEXT,
    userFav    TEXT
);

CREATE TABLE ConfigTable (
    Key TEXT,
    V1  TEXT,
    V2  TEXT,
    V3  TEXT,
    V4  TEXT,
    V5  TEXT
);

CREATE TABLE sysConfig (
    key   TEXT,
    value TEXT,
    memo  TEXT
);

CREATE INDEX idx_tCate_faId ON tCate (faId);
CREATE INDEX idx_tCateList_cateId ON tCateList (cateId);
CREATE INDEX idx_tQue_cateListId ON tQue (cateListId);
CREATE INDEX idx_tQueOpt_queId ON tQueOpt (queId);
CREATE INDEX idx_ytCateList_cateId ON ytCateList (cateId);
CREATE INDEX idx_ytQue_cateListId ON ytQue (cateListId);
CREATE INDEX idx_ytQueOpt_queId ON ytQueOpt (queId);
