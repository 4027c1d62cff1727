#pragma once

#include "TestContent.h"
#include "TestTypes.h"

#include <string>

// The result's graph or table as a PNG file, drawn as the report draws them.
enum class ResultPicture { Graph, Table };
std::string resultPicturePng(const TestContent& content, const TAnswers& answers, ResultPicture which);
