# SPDX-License-Identifier: GPL-2.0-or-later
# Interleaved rounds for the whole-process benches: every case once per round, each
# round starting one case further on, so that a slow spell of a shared machine falls
# on all cases alike and no case always follows the same one.
import statistics
import sys


def interleave(names, rounds, run):
    """run(name) gives a tuple of figures for one run of the case, or raises
    RuntimeError; the first round is a warm-up and is not kept. Returns, per name,
    the list of the kept runs' tuples (empty for a case that failed)."""
    kept = {name: [] for name in names}
    failed = set()
    for round_ in range(rounds + 1):
        shift = round_ % len(names)
        for name in names[shift:] + names[:shift]:
            if name in failed:
                continue
            try:
                figures = run(name)
            except (RuntimeError, FileNotFoundError) as e:
                failed.add(name)
                kept[name] = []
                print("  %s: %s" % (name, e), file=sys.stderr)
                continue
            if round_ > 0:
                kept[name].append(figures)
    return kept


def spread(values):
    """The median, the least and the largest value."""
    return statistics.median(values), min(values), max(values)


def ratio_spread(mine, peer):
    """The ratio of the medians, and the least and largest ratio of one round's runs
    (runs of one round are close in time)."""
    per_round = [a / b for a, b in zip(mine, peer)]
    return statistics.median(mine) / statistics.median(peer), min(per_round), max(per_round)
