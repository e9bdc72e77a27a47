// The page of the planner's report: HTML, its style and its script around
// the run's data (zrdata). UTF-8 throughout.
#pragma once

#include <string>

// The page is the head, the run's data as one JSON value, and the tail:
// each appends its part to *page.
void zrHtmlHead(std::string* page);
void zrHtmlTail(std::string* page);
