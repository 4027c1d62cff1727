#pragma once

#include "Html.h"
#include "TestContent.h"
#include "TestTypes.h"

#include <string>

// The result's graph or table as a PNG file, drawn as the report draws them.
enum class ResultPicture { Graph, Table };
std::string resultPicturePng(const TestContent& content, const TAnswers& answers, ResultPicture which);

// Whether a picture on a page is also a link to itself, so that a picture shrunk on a narrow
// screen opens at its own size.
enum class FigureLink { ToPicture, None };
// The table's and the graph's figures, the pictures named "table.png" and "graph.png" in `folder`
// (a path relative to the page), each given the size it is drawn at.
Html resultFigures(const Html& folder, FigureLink link);
