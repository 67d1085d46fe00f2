int fixtureBaseValue();

int fixtureUserValue()
{
    return fixtureBaseValue() + 1;
}
