/*
 * Keeps one process-wide table of pages by index and one set of practice forms, both in
 * function-local statics that the setters fill and the lookups read.
 */
#include "PageFactory.h"

#include <QMap>

namespace {
QMap<int, PageFactory::Page>& pages()
{
    // Built on the first call, so it exists however early a page is plugged in.
    static QMap<int, PageFactory::Page> table;
    return table;
}

PageFactory::Practice& practiceForms()
{
    static PageFactory::Practice forms;
    return forms;
}
}

void PageFactory::setPage(int index, const Page& page)
{
    if (page.create)
        pages().insert(index, page);
    else
        pages().remove(index);
}

const PageFactory::Page* PageFactory::page(int index)
{
    const auto it = pages().constFind(index);
    // Points into the table itself, so use it before the next setPage or reset.
    return it == pages().constEnd() ? nullptr : &it.value();
}

bool PageFactory::hasPage(int index)
{
    return pages().contains(index);
}

void PageFactory::setPractice(const Practice& practice)
{
    practiceForms() = practice;
}

bool PageFactory::hasPractice()
{
    return bool(practiceForms().createPage);
}

const PageFactory::Practice& PageFactory::practice()
{
    return practiceForms();
}

void PageFactory::reset()
{
    pages().clear();
    practiceForms() = Practice();
}
