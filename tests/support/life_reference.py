"""The plain Life step the Python tests check the programs against: live
cells as a set of (x, y), counted neighbour by neighbour, B3/S23."""


def life(cells, generations=1):
    """`cells` after `generations` generations of B3/S23."""
    for _ in range(generations):
        counts = {}
        for x, y in cells:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if dx or dy:
                        counts[(x + dx, y + dy)] = counts.get((x + dx, y + dy), 0) + 1
        cells = {c for c, n in counts.items() if n == 3 or (n == 2 and c in cells)}
    return cells
