#pragma once

// Times the linking of equal questions over n and 2n questions without identifier in a real
// database file, prints both times, and gives time(2n)/time(n); linking that grows in step with
// the number of questions keeps it near 2.
double questionLinkingRatio();
