// The page of the planner's report: HTML, its style and its script around
// the run's data (zrdata). UTF-8 throughout.
#pragma once

#include <string>

// Appends the whole page, with json as its data, to *page.
void zrHtml(const std::string& json, std::string* page);
