#pragma once

// The jobs a page's worker (DataToUiThreadClass) runs, with the signals
// that bring their results. The numbers are those the jobs always had.
enum class WorkerJob {
    // Nothing: a worker that was never given a job.
    None = 0,
    // The groups of one section (setTask: section id), as sendQuestion.
    SectionGroups = 1,
    // The wrong questions (sendErrorQuestion), the favourites
    // (sendMarkQuestion) and the questions with a note (sendNoteQuestion),
    // group by group, then the end signal with the count.
    WrongQuestions = 3,
    Favourites = 4,
    Notes = 5,
    // The questions whose text holds the keyword (setTaskText): one
    // sendFindQuestion per hit, then sendFindQuestions.
    Search = 6,
    // The dialogue exam's paper, drawn part by part (setTaskTypeList).
    DialoguePaper = 7,
    // The sections below one chapter (setTask: chapter id), each with its
    // figures (sendQuestionBycateId), then sendSqliteClass.
    Sections = 8,
    // Every answered question, today's first (sendNewKnowQuestion).
    RecentLearning = 9,
    // The sections of a chapter for quick memorisation (setTask: chapter id).
    QuickSections = 10,
    // The groups of one section for quick memorisation (sendQuickQuestion).
    QuickQuestions = 11,
    // One page of a section's questions (setTaskPage: section, start, count).
    QuestionPage = 12,
    // The recently practised sections with their figures, counted from the
    // question table (sendtQueLogAnswerHistory).
    RecentSections = 13,
    // The whole category tree with every section's figures, level by level
    // (sendAlltCate), closed by level 4.
    CategoryTree = 14,
    // The predicted paper of a paper category (setTask + setTaskIdList).
    PredictedPaper = 15,
    // The mock exam's paper, drawn part by part (setTaskTypeList).
    MockPaper = 16,
    // Stores which categories the mock exam draws from (setTaskCategoryList).
    CategoryChoice = 17,
    // Clears a category's answers, favourites and/or notes (setTaskIdText:
    // category id, "answers,favourites,notes" flags); jobError() says why
    // it failed.
    ClearRecords = 18,
    // Merges the user's records into a new bank file (setTaskTexts: old
    // bank, new bank), with sendCopyTable progress.
    UpgradeBank = 19,
    // The home page: bank figures and recent sections (setTaskHome).
    Home = 20,
};
