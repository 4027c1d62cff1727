#!/bin/sh
# Prints a batch file of N respondents (default 1000) with random answers, the same every time.
# Usage: bench/random_batch.sh [RESPONDENTS]
awk -v n="${1:-1000}" 'BEGIN {
  srand(1);
  for (r = 1; r <= n; ++r) {
    answers = "";
    for (k = 1; k <= 99; ++k) answers = answers (rand() < 0.5 ? "y" : "n");
    printf "Респондент %d;%s\n", r, answers;
  }
}'
