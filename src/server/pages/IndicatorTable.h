#pragma once

#include "Html.h"
#include "ReportIndicators.h"
#include "TestContent.h"

// The indicators of a respondent's answers, as the report computes them.
ReportIndicators indicatorsOf(const TestContent& content, const TAnswers& answers);
// The indicators as a table of text, the highest marked: the respondent's result and the
// practitioner's page of a respondent show the same.
Html indicatorTable(const ReportIndicators& indicators);
