#pragma once

// Lets assistive tools see the self-drawn controls, the panels and what the panels paint.
// Installing it again does nothing.
void installAccessibleFactory();
