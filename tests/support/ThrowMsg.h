#pragma once

#include <gtest/gtest.h>

#include <string>

// Expects `statement` to throw `ExceptionType` whose what() is exactly `message`.
#define EXPECT_THROW_MSG(statement, ExceptionType, message)                                                            \
    EXPECT_THROW(                                                                                                      \
        {                                                                                                              \
            try {                                                                                                      \
                statement;                                                                                             \
            } catch (const ExceptionType& thrown_) {                                                                   \
                EXPECT_EQ(std::string(thrown_.what()), std::string(message));                                          \
                throw;                                                                                                 \
            }                                                                                                          \
        },                                                                                                             \
        ExceptionType)
