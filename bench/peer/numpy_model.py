#!/usr/bin/python3
"""The same model in NumPy, as a whole-process peer for korva-cli simulate.

One run of one scenario: correlated standard normals (Cholesky factor of the correlations),
their distribution function, the triangles' quantiles, the feedlot model over all iterations at
once, the means and deviations of the five outputs, and the 1000-point profiles of profit and
ROE with the two answers the analysis table gives (the ROE below which the run falls with 10 %
chance, the chance of an ROE below 20 %). The inputs come from korva_peer_inputs.

    numpy_model.py INPUTS.json ITERATIONS SEED
"""
import json
import sys

import numpy as np

POUNDS_PER_TONNE = 2204.6


def normal_cdf(z):
    # Abramowitz and Stegun 26.2.17, within 7.5e-8.
    t = 1.0 / (1.0 + 0.2316419 * np.abs(z))
    poly = t * (0.319381530 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))))
    upper = np.exp(-0.5 * z * z) / np.sqrt(2.0 * np.pi) * poly
    return np.where(z >= 0.0, 1.0 - upper, upper)


def triangle_quantile(u, low, mode, high):
    fraction = (mode - low) / (high - low)
    lower = u < fraction
    root = np.sqrt(np.where(lower, u * (high - low) * (mode - low), (1.0 - u) * (high - low) * (high - mode)))
    return np.where(lower, low + root, high - root)


def model(m, s1, s2, s3, s4):
    sale = s2 if m["canadian"] else s2 / s4 + s3
    stages = m["stages"]
    feed = [0.0, 0.0, 0.0, 0.0]
    for s in (1, 3):
        st = stages[s - 1]
        total = st["percent"][1] * ((s1 + st["processing"]) / POUNDS_PER_TONNE)
        for n in range(2, 9):
            total = total + st["percent"][n] * m["unitPrice"][n]
        feed[s] = 0.0 if st["dryMatterFed"] == 0 else total / st["dryMatter"] * 100.0 * st["dryMatterFed"]
    costs = 0.0
    interest_costs = 0.0
    value = [0.0, 0.0, 0.0, 0.0]
    interest = [0.0, 0.0, 0.0, 0.0]
    purchase = m["purchaseCost"]
    for s in (1, 2, 3):
        st = stages[s - 1]
        cost = feed[s] + st["otherCosts"]
        costs = costs + cost / st["survival"]
        after_background = value[1] * stages[0]["endWeight"] if stages[0]["days"] > 0 else purchase
        after_pasture = value[2] * stages[1]["endWeight"] if stages[1]["days"] > 0 else after_background
        value_in = purchase if s == 1 else (after_background if s == 2 else after_pasture)
        interest[s] = (cost / 2.0 + value_in) * m["interest"] * (1.0 - m["equity"]) / 365.0 * st["days"]
        interest_costs = interest_costs + interest[s] / st["survival"]
        surviving = st["survival"] * st["endWeight"]
        kept = surviving != 0 or st["days"] != 0
        value[s] = (st["chargedShare"] * cost + value_in + interest[s]) / surviving if kept else 0.0 * s1
    break_even = np.where(value[3] > 0, value[3], np.where(value[2] > 0, value[2], value[1]))
    cost_of_gain = (costs + interest_costs) / (m["saleWeight"] - m["inWeight"])
    profit = (sale - break_even) * m["saleWeight"]
    roi = ((interest[1] / m["survivalAll"] + profit + interest[2] / m["survivalLast2"]
            + interest[3] / stages[2]["survival"]) / (0.5 * costs + purchase) / m["totalDays"] * 365.0)
    roe = ((1.0 - m["equity"]) / m["equity"] * (roi - m["interest"]) + roi) * 100.0
    return [break_even, cost_of_gain, profit, roi, roe]


def main():
    inputs, iterations, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(inputs) as f:
        m = json.load(f)
    count = len(m["triangles"])
    correlation = np.eye(count)
    # As the engine: the first half of the variables and the second half are correlated within
    # themselves only.
    half = count // 2
    for i, j, r in m["correlations"]:
        if (i <= half) == (j <= half):
            correlation[i - 1, j - 1] = correlation[j - 1, i - 1] = r
    rng = np.random.default_rng(seed)
    z = np.linalg.cholesky(correlation) @ rng.standard_normal((count, iterations))
    u = normal_cdf(z)
    samples = [triangle_quantile(u[v], *m["triangles"][v]) for v in range(count)]
    if m["canadian"]:
        outputs = model(m, samples[0], samples[1], 0.0, 1.0)
    else:
        outputs = model(m, *samples)
    outputs = [np.broadcast_to(o, (iterations,)) for o in outputs]
    profit_profile = np.sort(outputs[2]).reshape(1000, -1).mean(axis=1)
    roe_profile = np.sort(outputs[4]).reshape(1000, -1).mean(axis=1)
    names = ["Break even", "Cost of gain", "Profit", "ROI", "ROE"]
    for name, o in zip(names, outputs):
        print(f"{name}: mean {o.mean():.6f}, sd {o.std(ddof=1):.6f}")
    print(f"ROE at 10 %: {roe_profile[99]:.4f}")
    print(f"Chance of ROE below 20 %: {100.0 * np.count_nonzero(outputs[4] < 20.0) / iterations:.2f} %")
    print(f"Profit profile ends: {profit_profile[0]:.2f} {profit_profile[-1]:.2f}")


if __name__ == "__main__":
    main()
