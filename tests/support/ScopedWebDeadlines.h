#pragma once

#include "web/WebRequest.h"

namespace zavori::test
{
/** Web deadlines a test can wait out, for as long as the object lives; then the program's own.
    For the suites that link the web code. */
struct ScopedWebDeadlines
{
    explicit ScopedWebDeadlines(const WebDeadlines& deadlines) { WebRequest::setDeadlines(deadlines); }
    ~ScopedWebDeadlines() { WebRequest::setDeadlines(WebDeadlines {}); }
    ScopedWebDeadlines(const ScopedWebDeadlines&) = delete;
    ScopedWebDeadlines& operator=(const ScopedWebDeadlines&) = delete;
};
} // namespace zavori::test
