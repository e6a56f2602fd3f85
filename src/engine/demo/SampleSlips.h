#pragma once
// The demo's sample inspection-return slips: a dataset of slips and a half-page voucher layout
// over it. Each slip starts a page; its header repeats on every page, the footer and the sign-off
// band close each page, two slips share a Letter sheet.

#include "engine/MemDataSet.h"

class TQuickRep;

// `slips` slips of 2 to 18 lines; some run over one half page.
TMemDataSet SampleSlipData(int slips);

// Bands and controls of the slip layout; the report prints `data`, which outlives it.
void BuildSlipReport(TQuickRep& rep, TMemDataSet& data);
