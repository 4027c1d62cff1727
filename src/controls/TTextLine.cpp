/*
 * Lines created singly with new take TextLinePool memory; delete returns it by size.
 */
#include "TTextLine.h"

#include "TextLinePool.h"

void* TTextLine::operator new(std::size_t size) { return TextLinePool::allocate(size); }

void TTextLine::operator delete(void* line, std::size_t size) noexcept { TextLinePool::release(line, size); }
